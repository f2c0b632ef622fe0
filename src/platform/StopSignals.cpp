/*
 * Turns stop signals into reads on a signalfd: signals are first blocked in the thread's mask,
 * then a nonblocking descriptor is opened for them. The deferring class saves the caller's mask,
 * drains whatever arrived, and restores the mask on destruction.
 */
#include "platform/StopSignals.h"

#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstring>

int StopSignalDescriptor()
{
    sigset_t stopSet;
    sigemptyset(&stopSet);
    sigaddset(&stopSet, SIGINT);
    sigaddset(&stopSet, SIGTERM);
    // The signals must be blocked before signalfd, or they are still delivered with their usual
    // action.
    if (pthread_sigmask(SIG_BLOCK, &stopSet, nullptr) != 0)
        return -1;
    return signalfd(-1, &stopSet, SFD_CLOEXEC | SFD_NONBLOCK);
}

namespace {

sigset_t deferredSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

DeferredStopSignals::DeferredStopSignals()
{
    // previous_ keeps the sigset_t as raw bytes; the assertion guarantees it fits.
    static_assert(sizeof(sigset_t) <= sizeof(previous_));
    const sigset_t set = deferredSet();
    sigset_t previous;
    if (pthread_sigmask(SIG_BLOCK, &set, &previous) != 0)
        return;
    std::memcpy(previous_, &previous, sizeof(previous));
    blocked_ = true;
    // If signalfd fails, fd_ stays -1 and Take reports 0 while the signals stay blocked.
    fd_ = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

DeferredStopSignals::~DeferredStopSignals()
{
    // Pending signals are read off before the mask is restored, so they do not act once unblocked.
    Take();
    if (fd_ >= 0)
        ::close(fd_);
    if (blocked_) {
        sigset_t previous;
        std::memcpy(&previous, previous_, sizeof(previous));
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
}

int DeferredStopSignals::Take()
{
    int count = 0;
    signalfd_siginfo info;
    // Each read takes one pending signal; the nonblocking read stops the loop when none is left.
    // The same standard signal arriving twice before a read is pending only once, so it counts
    // once.
    while (fd_ >= 0 && ::read(fd_, &info, sizeof(info)) == static_cast<ssize_t>(sizeof(info)))
        ++count;
    return count;
}
