/*
 * Moves the whole configuration memory between the mouse and the program. The write runs open,
 * erase, block write, verify and end in that fixed order; the first step that fails ends the
 * sequence and names itself. The sum the block write reports is what the verify step checks. The
 * read holds the mouse's lock and a HID transfer scope while it collects the blocks, then
 * remembers the image so that a later safe write can back it up without reading again. The file
 * variant writes that image as a dump.
 */
#include "device/MemoryTransfer.h"

#include <QDir>
#include <QFileInfo>

#include "app/App.h"
#include "device/DeviceLock.h"
#include "device/Io_hid.h"
#include "device/Io_tarvox.h"
#include "device/MacroImage.h"
#include "device/MacroDump.h"
#include "device/ReportBytes.h"
#include "device/SafeWrite.h"
#include "device/WriteBackups.h"

using namespace tarvox;

bool WriteDeviceImage(const QString& devicePath, const QByteArray& image, QString* failedStep,
                      const std::function<void(uint32_t address)>& onBlock, const std::function<bool()>& keepGoing)
{
    // Records the failed step's name for the caller and yields false, so each failing step is a
    // single return.
    const auto fail = [&](const char* step) {
        if (failedStep)
            *failedStep = QLatin1String(step);
        return false;
    };
    if (image.size() != kMemorySize)
        return fail("image size");
    if (!OpenMemoryAccess(devicePath))
        return fail("OpenMemoryAccess");
    if (!EraseMemory(devicePath))
        return fail("EraseMemory");
    const std::vector<uint8_t> bytes = BytesOf(image);
    // Filled in by WriteMemory with the sum of the blocks it sent; VerifyMemory then checks the
    // mouse against this value.
    uint16_t sum = 0;
    if (!WriteMemory(devicePath, bytes, sum, onBlock, keepGoing))
        return fail("WriteMemory");
    if (!VerifyMemory(devicePath, sum))
        return fail("VerifyMemory");
    if (!EndMemoryWrite(devicePath))
        return fail("EndMemoryWrite");
    return true;
}

bool WriteImageToDevice(const TProfileEncode& encoder)
{
    const std::optional<QByteArray> image = PackDeviceImage(encoder);
    return image && SafeWriteImage(App().devicePath, *image).ok;
}

std::optional<QByteArray> ReadDeviceMemory(const QString& devicePath, const std::function<void(int percent)>& progress,
                                           QString* failedStep)
{
    const DeviceLock lock(devicePath);
    if (!lock.held()) {
        if (failedStep)
            *failedStep = lock.holder();
        return std::nullopt;
    }
    const HidTransferScope scope(devicePath);
    if (!OpenMemoryAccess(devicePath)) {
        if (failedStep)
            *failedStep = QStringLiteral("OpenMemoryAccess");
        return std::nullopt;
    }
    QByteArray memory;
    memory.reserve(kMemorySize);
    const bool ok = ReadMemory(devicePath, [&](uint32_t address, std::span<const uint8_t> block) {
        AppendBytes(memory, block);
        if (progress)
            progress(DumpReadProgress(static_cast<int>(address)));
    });
    if (!ok) {
        if (failedStep)
            *failedStep = QStringLiteral("ReadMemory");
        return std::nullopt;
    }
    // Only a complete read gets here and is remembered; every failure has already returned
    // nullopt.
    RememberDeviceImage(devicePath, memory);
    return memory;
}

bool ReadDeviceMemoryToFile(const QString& devicePath, const std::function<void(int percent)>& progress)
{
    const std::optional<QByteArray> memory = ReadDeviceMemory(devicePath, progress);
    if (!memory)
        return false;
    const QString path = DumpFilePath();
    // The folder is created first, because the dump path may lie in a folder that does not exist
    // yet; if mkpath fails, no file is written.
    return QDir().mkpath(QFileInfo(path).path()) && WriteDumpFile(path, *memory);
}
