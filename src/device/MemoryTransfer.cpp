#include "device/MemoryTransfer.h"

#include "device/Io_tarvox.h"
#include "device/ReportBytes.h"

using namespace tarvox;

int ReadProgressPercent(uint32_t address)
{
    return static_cast<int>((static_cast<int64_t>(address) * 100 - 5529600) / 73727);
}

bool WriteDeviceImage(const QString& devicePath, const QByteArray& image, QString* failedStep,
                      const std::function<void(uint32_t address)>& onBlock)
{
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
    uint16_t sum = 0;
    if (!WriteMemory(devicePath, bytes, sum, onBlock))
        return fail("WriteMemory");
    if (!VerifyMemory(devicePath, sum))
        return fail("VerifyMemory");
    if (!EndMemoryWrite(devicePath))
        return fail("EndMemoryWrite");
    return true;
}

std::optional<QByteArray> ReadDeviceMemory(const QString& devicePath, const std::function<void(int percent)>& progress,
                                           QString* failedStep)
{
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
            progress(ReadProgressPercent(address));
    });
    if (!ok) {
        if (failedStep)
            *failedStep = QStringLiteral("ReadMemory");
        return std::nullopt;
    }
    return memory;
}
