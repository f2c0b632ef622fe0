/*
 * Finds the mouse's command interfaces and runs short exchanges with it. The main identity is
 * matched by usage page and usage, while the alternative identity is matched with -1 for both, so
 * none of its interfaces is filtered out. It also builds the user messages for an interface that
 * cannot be opened and for a write that was cut off. Queries run only under the mouse's lock, so
 * they cannot land in another program's transfer.
 */
#include "device/MouseAccess.h"

#include "device/DeviceLock.h"
#include "device/Io_hid.h"
#include "device/Io_tarvox.h"
#include "device/TarvoxProtocol.h"
#include "device/WriteBackups.h"

using namespace tarvox;

QStringList FindMice()
{
    QStringList mice;
    HidFindDevices(&mice, kMainVendorId, kMainProductId, kMainUsagePage, kMainUsage);
    HidFindDevices(&mice, kAltVendorId, kAltProductId, -1, -1);
    return mice;
}

QStringList FindUnopenableMice()
{
    return HidFindUnopenable(kMainVendorId, kMainProductId, kMainUsagePage, kMainUsage)
           + HidFindUnopenable(kAltVendorId, kAltProductId, -1, -1);
}

QString CannotOpenMessage(const QString& path)
{
    return QStringLiteral("found a Korvo mouse at %1 but cannot open it: install the udev rule from "
                          "resources/udev/70-korvo.rules (see the README) and replug it")
        .arg(path);
}

QString InterruptedWriteNotice()
{
    const auto write = FindInterruptedWrite();
    if (!write)
        return {};
    return QStringLiteral("the last write to the mouse was cut off%1; the configuration it held before is saved in "
                          "%2. 'korvoctl restore' writes it back")
        .arg(write->started.isValid()
                 ? QStringLiteral(" (begun %1)").arg(write->started.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                 : QString(),
             write->backupPath);
}

bool MouseAnswersReady(const QString& path)
{
    const DeviceLock lock(path);
    int ready = 0;
    // The ready query is sent only once the lock is held; a zero answer counts as not ready, just
    // like a failed query.
    return lock.held() && QueryDeviceReady(path, ready) && ready != 0;
}

bool SendWhenMouseFree(const QString& path, const std::function<bool()>& command)
{
    // The lock is released when it leaves scope, after command has returned; if the lock is not
    // held, command is never called.
    const DeviceLock lock(path, kShortCommandLockWait);
    return lock.held() && command();
}
