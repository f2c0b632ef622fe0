#pragma once
// SIGINT and SIGTERM as a readable descriptor, for programs that end on
// Ctrl+C from an event loop. The signals are blocked for the calling thread
// and the threads it starts afterwards, so call this before starting any.
// Returns -1 when that fails.
int StopSignalDescriptor();

// SIGINT, SIGTERM and SIGHUP held back while it lives, for a stretch of work
// that must not be cut off (the caller asks Take() and decides). Blocks them
// for the calling thread and the threads it starts meanwhile; korvoctl is
// single-threaded there. On destruction the held signals are dropped and the
// mask is put back.
class DeferredStopSignals {
public:
    DeferredStopSignals();
    ~DeferredStopSignals();
    DeferredStopSignals(const DeferredStopSignals&) = delete;
    DeferredStopSignals& operator=(const DeferredStopSignals&) = delete;

    // The number of signals that arrived since the last call.
    int Take();

private:
    int fd_ = -1;
    bool blocked_ = false;
    unsigned char previous_[128] = {};  // the caller's signal mask
};
