#pragma once
// One program at a time on one mouse: a lock file per device in this user's
// runtime folder, held with flock for the whole of a read, a write or a
// command, by korvoctl and the desktop program alike. The holder writes its
// name and process id into the file, so a waiting program can say who holds
// the mouse. Re-entrant on one thread: a read inside a write takes nothing
// new.
#include <QString>

#include <chrono>
#include <functional>

inline constexpr std::chrono::milliseconds kDeviceLockWait{10000};

class DeviceLock {
public:
    // Waits up to `wait` for the mouse, or until `stop` (when given) says
    // so. When the lock folder cannot be used at all the lock is taken as
    // held: a write is never refused for want of a folder.
    DeviceLock(const QString& devicePath, std::chrono::milliseconds wait = kDeviceLockWait,
               const std::function<bool()>& stop = {});
    ~DeviceLock();
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

    bool held() const { return held_; }
    // When not held: "korvoctl (process 1234) is using the mouse", in plain words.
    QString holder() const { return holder_; }

private:
    const QString devicePath_;
    int fd_ = -1;
    bool held_ = false;
    bool nested_ = false;
    QString holder_;
};

// The lock file of a device (for tests and messages).
QString DeviceLockFile(const QString& devicePath);
