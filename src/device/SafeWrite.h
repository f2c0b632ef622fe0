#pragma once
// The one way the configuration memory is written, by korvoctl and by the
// desktop program alike: with the mouse locked against other programs, the
// image it held saved as a backup first, a marker that stands until the
// verified end, and sleep and shutdown held off meanwhile. Its result says
// what happened and what to do next in plain words.
#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>

#include "device/DeviceLock.h"

struct SafeWriteOptions {
    std::chrono::milliseconds lockWait = kDeviceLockWait;
    // Asked before the erase (`afterErase` false: stopping changes nothing)
    // and after each block (true: stopping leaves the mouse half written).
    std::function<bool(bool afterErase)> stop;
    std::function<void(int percent)> progress;
};

struct SafeWriteResult {
    bool ok = false;
    bool mouseChanged = false;  // the erase ran: a failure left it erased or half written
    QString backupPath;  // the backup of this write, once saved
    QString message;  // failure: what happened and what to do next
};

// Writes a 73,728-byte image (checksum in bytes 0..1).
SafeWriteResult SafeWriteImage(const QString& devicePath, const QByteArray& image, const SafeWriteOptions& options = {});

// Writes a backup file back onto the mouse, as a safe write of its own.
SafeWriteResult RestoreBackup(const QString& devicePath, const QString& backupPath,
                              const SafeWriteOptions& options = {});

// Why a transfer step failed, in plain words: the mouse was unplugged, this
// interface takes no commands, the mouse stayed busy, and so on. `step` is
// the failed operation's name as WriteDeviceImage and ReadDeviceMemory give it.
QString DeviceFailureText(const QString& devicePath, const QString& step);
