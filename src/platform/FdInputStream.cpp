/*
 * Reads input reports from a file descriptor for the listener thread. Read waits on the device and
 * an optional stop descriptor together and copies the bytes of one read into the caller's buffer.
 * Every other outcome is classed as stopped, disconnected or failed. The stream owns its
 * descriptor and closes it when destroyed.
 */
#include "platform/FdInputStream.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace {

class FdInputStream : public HidInputStream {
public:
    explicit FdInputStream(int fd) : fd_(fd) { }
    ~FdInputStream() override { ::close(fd_); }
    FdInputStream(const FdInputStream&) = delete;
    FdInputStream& operator=(const FdInputStream&) = delete;

    Result Read(std::span<uint8_t> buffer, int stopFd) override
    {
        std::array<uint8_t, 256> raw{};
        for (;;) {
            pollfd fds[2] = {{fd_, POLLIN, 0}, {stopFd, POLLIN, 0}};
            // A negative stopFd polls the device alone; the wait has no timeout, and an
            // interrupted poll simply starts again.
            if (::poll(fds, stopFd >= 0 ? 2 : 1, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return Result::Failed;
            }
            // The stop descriptor is checked first: any event on it, a hangup included, ends the
            // read even when a report is waiting.
            if (stopFd >= 0 && fds[1].revents != 0)
                return Result::Stopped;
            if (fds[0].revents & POLLIN) {
                const ssize_t got = ::read(fd_, raw.data(), raw.size());
                if (got > 0) {
                    // For example, 8 bytes read into a 64-byte buffer fill bytes 0 to 7 and zero
                    // bytes 8 to 63, while 64 bytes read into a 16-byte buffer keep only the first
                    // 16.
                    const size_t n = std::min(static_cast<size_t>(got), buffer.size());
                    std::copy_n(raw.begin(), n, buffer.begin());
                    std::fill(buffer.begin() + n, buffer.end(), 0);
                    return Result::Report;
                }
                if (got == 0)
                    return Result::Disconnected;  // peer closed: the device is gone
                // A non-blocking descriptor can wake poll with nothing to read, so the loop waits
                // again.
                if (errno == EAGAIN || errno == EINTR)
                    continue;
                return (errno == ENODEV || errno == EIO) ? Result::Disconnected : Result::Failed;
            }
            // A hangup or error with no readable data means the device is gone.
            if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))
                return Result::Disconnected;
        }
    }

private:
    const int fd_;
};

}  // namespace

std::unique_ptr<HidInputStream> OpenFdInputStream(const QString& nodePath)
{
    // O_NONBLOCK keeps read from blocking after poll has woken, and O_CLOEXEC keeps the descriptor
    // out of child processes.
    const int fd = ::open(nodePath.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::make_unique<FdInputStream>(fd);
}

std::unique_ptr<HidInputStream> AdoptFdInputStream(int fd)
{
    // Only a negative descriptor is refused; any other is owned from here on and closed with the
    // stream.
    if (fd < 0)
        return nullptr;
    return std::make_unique<FdInputStream>(fd);
}
