/*
 * Takes a per-device flock on a lock file named from a hash of the device path, retrying without
 * blocking until a deadline or a stop request, and writes the holder's name and process id into
 * the file so a waiting program can name it. A thread-local depth map makes the lock re-entrant:
 * an inner lock on the same path only counts up, and its destructor only counts down.
 */
#include "device/DeviceLock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>
#include <thread>

#include "platform/PrivateFolder.h"

namespace {

constexpr std::chrono::milliseconds kRetryPause{20};

// Locks this thread holds, with their depth.
thread_local std::map<QString, int> heldHere;

QString programName()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationName();
    // Without a Qt application, the name is the last path component of the running executable's
    // link target.
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), -1);
}

QString readHolder(int fd)
{
    char text[200] = {};
    // At most 199 bytes are read, so the zero-filled buffer stays terminated; an empty or
    // unreadable file gives the generic name.
    const ssize_t got = ::pread(fd, text, sizeof(text) - 1, 0);
    const QString holder = got > 0 ? QString::fromUtf8(text, static_cast<int>(got)).trimmed() : QString();
    return holder.isEmpty() ? QStringLiteral("another program") : holder;
}

}  // namespace

QString DeviceLockFile(const QString& devicePath)
{
    // The first 16 hex digits of the SHA-1 keep the file name short and free of the path's
    // separators; the same path always gives the same file.
    const QByteArray key = QCryptographicHash::hash(devicePath.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return UserRuntimeFolder(QStringLiteral("korvo")) + QStringLiteral("/mouse-") + QString::fromLatin1(key)
           + QStringLiteral(".lock");
}

DeviceLock::DeviceLock(const QString& devicePath, std::chrono::milliseconds wait, const std::function<bool()>& stop)
    : devicePath_(devicePath)
{
    if (const auto found = heldHere.find(devicePath); found != heldHere.end()) {
        ++found->second;
        held_ = nested_ = true;
        return;
    }
    const QString file = DeviceLockFile(devicePath);
    if (!EnsurePrivateFolder(QFileInfo(file).path())) {
        held_ = true;
        return;
    }
    fd_ = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        held_ = true;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // On timeout or stop, held_ stays false and the descriptor is closed, so the destructor
        // has nothing to release.
        if (std::chrono::steady_clock::now() >= deadline || (stop && stop())) {
            holder_ = QStringLiteral("%1 is using the mouse").arg(readHolder(fd_));
            ::close(fd_);
            fd_ = -1;
            return;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
    const QByteArray self = QStringLiteral("%1 (process %2)").arg(programName()).arg(::getpid()).toUtf8();
    if (::ftruncate(fd_, 0) == 0)
        static_cast<void>(::pwrite(fd_, self.constData(), static_cast<size_t>(self.size()), 0));
    held_ = true;
    heldHere[devicePath] = 1;
}

DeviceLock::~DeviceLock()
{
    if (nested_) {
        --heldHere[devicePath_];
        return;
    }
    if (fd_ < 0)
        return;
    heldHere.erase(devicePath_);
    static_cast<void>(::ftruncate(fd_, 0));
    ::close(fd_);  // releases the flock
}
