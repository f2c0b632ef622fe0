/*
 * Wraps the bare memory write in lock, backup, marker and sleep inhibition. SafeWriteImage takes
 * the lock and gets the mouse's current image, either remembered or freshly read. It saves that
 * image as a backup, then places the marker and forgets the cached image before calling
 * WriteDeviceImage. Only a verified end removes the marker and remembers the new image.
 * DeviceFailureText turns a failed step into a sentence from presence, interface usage and the
 * last device fault.
 */
#include "device/SafeWrite.h"

#include <QDateTime>
#include <QFile>

#include "device/Io_hid.h"
#include "device/Io_tarvox.h"
#include "device/MemoryTransfer.h"
#include "device/TarvoxProtocol.h"
#include "device/WriteBackups.h"
#include "platform/SleepInhibitor.h"

using namespace tarvox;

namespace {

const QString kRestoreAdvice = QStringLiteral("restore it with 'korvoctl restore', or accept the offer to restore it "
                                              "when the Korvo program starts next");

// Any other name, including an empty one, is worded as the memory read.
QString stepWords(const QString& step)
{
    if (step == QLatin1String("OpenMemoryAccess"))
        return QStringLiteral("opening its memory");
    if (step == QLatin1String("EraseMemory"))
        return QStringLiteral("the erase");
    if (step == QLatin1String("WriteMemory"))
        return QStringLiteral("the write of the memory blocks");
    if (step == QLatin1String("VerifyMemory"))
        return QStringLiteral("the check of the written memory");
    if (step == QLatin1String("EndMemoryWrite"))
        return QStringLiteral("the end of the write");
    return QStringLiteral("the read of its memory");
}

bool present(const QString& devicePath)
{
    // Asking for the info with every out-pointer null is used only to tell whether the path still
    // leads to a plugged-in device.
    return HidGetDeviceInfo(devicePath, nullptr, nullptr, nullptr, nullptr);
}

SafeWriteResult failed(QString message, bool mouseChanged = false, QString backup = {})
{
    return {false, mouseChanged, std::move(backup), std::move(message)};
}

}  // namespace

QString DeviceFailureText(const QString& devicePath, const QString& step)
{
    const QString during = stepWords(step);
    if (!present(devicePath))
        return QStringLiteral("the mouse was unplugged during %1").arg(during);
    uint16_t vendor = 0;
    uint16_t usage = 0;
    // A main-identity interface whose usage is not the command collection's is named as the wrong
    // interface, before any fault kind is looked at.
    if (HidGetDeviceInfo(devicePath, &vendor, nullptr, nullptr, &usage) && vendor == kMainVendorId
        && usage != kMainUsage)
        return QStringLiteral("this interface of the mouse takes no commands (the mouse collection); "
                              "use the interface that 'korvoctl devices' lists");
    const DeviceFault fault = LastDeviceFault();
    switch (fault.kind) {
    case DeviceFault::Kind::StayedBusy:
        // The seconds come from the fault's own busy limit, so they match the step that gave up;
        // for example, 30000 ms reads as 30 s.
        return QStringLiteral("the mouse stayed busy for more than %1 s during %2")
            .arg(std::chrono::duration_cast<std::chrono::seconds>(fault.busyLimit).count())
            .arg(during);
    case DeviceFault::Kind::Refused:
        return QStringLiteral("the mouse refused %1").arg(during);
    case DeviceFault::Kind::WrongEcho:
        return QStringLiteral("the mouse answered another request during %1").arg(during);
    case DeviceFault::Kind::NoExchange:
    case DeviceFault::Kind::None:
        break;
    }
    // NoExchange and None both end here with the generic wording.
    return QStringLiteral("the mouse stopped answering during %1").arg(during);
}

SafeWriteResult SafeWriteImage(const QString& devicePath, const QByteArray& image, const SafeWriteOptions& options)
{
    if (image.size() != kMemorySize)
        return failed(QStringLiteral("the image has %1 bytes instead of %2; nothing was changed")
                          .arg(image.size())
                          .arg(kMemorySize));
    // Without a stop callback, nothing ever stops.
    const auto stopNow = [&](bool afterErase) { return options.stop && options.stop(afterErase); };
    const QString stoppedEarly = QStringLiteral("stopped before the erase; nothing was changed");
    bool stoppedWaiting = false;
    // The callback both tells the lock wait to give up and records that it did, so a stop while
    // waiting is told apart from a lock held by another program.
    const DeviceLock lock(devicePath, options.lockWait, [&] { return stoppedWaiting = stopNow(false); });
    if (stoppedWaiting)
        return failed(stoppedEarly);
    if (!lock.held())
        return failed(QStringLiteral("%1; try again when it has finished. Nothing was changed").arg(lock.holder()));
    const HidTransferScope scope(devicePath);

    // The image the mouse holds now: the one this process last saw, or read.
    std::optional<QByteArray> current = RememberedDeviceImage(devicePath);
    // The read runs with the lock already held; if it fails, nothing has been erased yet.
    if (!current) {
        QString failedStep;
        current = ReadDeviceMemory(devicePath, {}, &failedStep);
        if (!current)
            return failed(QStringLiteral("the mouse's configuration could not be read for a backup: %1. Nothing "
                                         "was changed")
                              .arg(DeviceFailureText(devicePath, failedStep)));
    }
    QString error;
    // The backup is saved before anything is marked or erased, so every later failure message can
    // name it.
    const std::optional<QString> backup = SaveBackup(*current, &error);
    if (!backup)
        return failed(QStringLiteral("no backup could be saved: %1. Nothing was changed").arg(error));
    if (stopNow(false))
        return failed(stoppedEarly, false, *backup);

    const SleepInhibitor inhibitor(
        QStringLiteral("Writing the configuration of the Korvo mouse; cutting it off leaves the mouse unusable"));
    // The marker carries the backup's path, so a write cut off before its end leaves a record that
    // FindInterruptedWrite reads back.
    if (!PlaceWriteMarker({*backup, devicePath, QDateTime::currentDateTime()}, &error))
        return failed(QStringLiteral("the write could not be marked as begun: %1. Nothing was changed").arg(error),
                      false, *backup);
    // From here on the mouse may no longer hold the cached image, so a later write must read the
    // memory again.
    ForgetDeviceImage(devicePath);

    bool stopped = false;
    QString failedStep;
    const bool ok = WriteDeviceImage(
        devicePath, image, &failedStep,
        [&](uint32_t address) {
            if (options.progress)
                options.progress(static_cast<int>((address - kMemoryStart + kBlockSize) * 100 / kMemorySize));
        },
        [&] {
            stopped = stopNow(true);
            return !stopped;
        });
    if (ok) {
        RemoveWriteMarker();
        RememberDeviceImage(devicePath, image);
        return {true, true, *backup, {}};
    }
    // An open failure comes before the erase, so the mouse is unchanged and the marker can be
    // removed.
    if (failedStep == QLatin1String("OpenMemoryAccess")) {
        RemoveWriteMarker();
        return failed(QStringLiteral("%1. Nothing was changed").arg(DeviceFailureText(devicePath, failedStep)), false,
                      *backup);
    }
    const QString what = stopped ? QStringLiteral("the write was stopped on request")
                                 : DeviceFailureText(devicePath, failedStep);
    // When the mouse is gone or never exchanged a report, the advice starts with replugging;
    // otherwise the restore advice opens the sentence, capitalized.
    const bool answers = present(devicePath) && LastDeviceFault().kind != DeviceFault::Kind::NoExchange;
    return failed(QStringLiteral("The write did not finish: %1. The mouse's configuration is now incomplete; the one "
                                 "it held before is saved in %2. %3%4.")
                      .arg(what, *backup,
                           answers || stopped ? QString() : QStringLiteral("Replug the mouse, then "),
                           answers || stopped ? kRestoreAdvice.left(1).toUpper() + kRestoreAdvice.mid(1)
                                              : kRestoreAdvice),
                  true, *backup);
}

SafeWriteResult RestoreBackup(const QString& devicePath, const QString& backupPath, const SafeWriteOptions& options)
{
    QFile file(backupPath);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("the backup %1 cannot be read (%2); nothing was changed")
                          .arg(backupPath, file.errorString()));
    // Reading one byte more than the memory size catches a file that is too long as well as one
    // that is too short.
    const QByteArray image = file.read(kMemorySize + 1);
    if (image.size() != kMemorySize)
        return failed(QStringLiteral("%1 is not a backup of the mouse's memory (%2 bytes instead of %3); nothing was "
                                     "changed")
                          .arg(backupPath)
                          .arg(image.size())
                          .arg(kMemorySize));
    return SafeWriteImage(devicePath, image, options);
}
