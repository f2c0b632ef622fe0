#include "device/IO_HidThreadEndpoint2.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "device/DeviceMessages.h"
#include "device/Io_hid.h"
#include "device/ReportBytes.h"

namespace {

// A read that fails while the device stays is retried after a pause; a
// device that keeps failing is left to the one-second profile query.
constexpr int kRetryPauseMs = 200;
constexpr int kMaxFailedReads = 10;

}  // namespace

THidThreadEndpoint2::THidThreadEndpoint2(QObject* receiver)
    : QThread(receiver), receiver_(receiver), stopFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

THidThreadEndpoint2::~THidThreadEndpoint2()
{
    Stop();
    wait();
    if (stopFd_ >= 0)
        ::close(stopFd_);
}

void THidThreadEndpoint2::Stop()
{
    // Only an overflowing counter could fail, and it is readable then anyway.
    if (stopFd_ >= 0)
        static_cast<void>(::eventfd_write(stopFd_, 1));
}

void THidThreadEndpoint2::run()
{
    Execute();
}

void THidThreadEndpoint2::Execute()
{
    const auto stream = stopFd_ >= 0 ? HidOpenInput(devicePath) : nullptr;
    if (!stream)
        return;
    uint8_t lastProfile = 0;
    int failedReads = 0;
    for (;;) {
        InputReport buffer{};
        switch (stream->Read(buffer, stopFd_)) {
        case HidInputStream::Result::Report:
            failedReads = 0;
            if (buffer[0] != 0 && buffer[tarvox::kInputPosProfile] != lastProfile) {
                lastProfile = buffer[tarvox::kInputPosProfile];
                PostWindowMessage(receiver_, UM_DeviceProfile, lastProfile);
            }
            break;
        case HidInputStream::Result::Failed:
            if (++failedReads >= kMaxFailedReads || pauseUnlessStopped(kRetryPauseMs))
                return;
            break;
        case HidInputStream::Result::Stopped:
        case HidInputStream::Result::Disconnected:
            return;
        }
    }
}

bool THidThreadEndpoint2::pauseUnlessStopped(int milliseconds) const
{
    pollfd stop{stopFd_, POLLIN, 0};
    return ::poll(&stop, 1, milliseconds) != 0;
}
