#pragma once
// Figures of a transfer for `--stats` and the benchmark: how many feature
// exchanges ran, how long they took, and how much waiting the protocol
// prescribes. Collected per thread, so no thread sees another's figures.
#include <QString>

#include <chrono>

struct ExchangeStats {
    int exchanges = 0;
    std::chrono::nanoseconds exchangeTime{0};
    std::chrono::nanoseconds prescribedWaits{0};
    // How much later than prescribed the waits ended: the scheduler's share
    // of the overhead.
    std::chrono::nanoseconds lateWakes{0};
};

// Collects the figures of the calling thread while it lives; nests.
class ScopedExchangeStats {
public:
    ScopedExchangeStats();
    ~ScopedExchangeStats();
    ScopedExchangeStats(const ScopedExchangeStats&) = delete;
    ScopedExchangeStats& operator=(const ScopedExchangeStats&) = delete;

    const ExchangeStats& stats() const { return stats_; }

private:
    ExchangeStats stats_;
    ExchangeStats* previous_;
};

// The figures of a transfer that took `elapsed`, in milliseconds: the time
// outside exchanges and prescribed waits is the program's own overhead.
struct TransferFigures {
    double elapsedMs = 0;
    int exchanges = 0;
    double exchangeMs = 0;
    double waitsMs = 0;
    double overheadMs = 0;
};
TransferFigures FiguresOf(const ExchangeStats& stats, std::chrono::nanoseconds elapsed);
// "elapsed_ms=E exchanges=X exchange_ms=T waits_ms=W overhead_ms=O"
QString StatsLine(const TransferFigures& figures);

void CountExchange(std::chrono::nanoseconds duration);
// Waits the protocol's fixed pause and counts it as prescribed.
void WaitPrescribed(std::chrono::milliseconds pause);

// While one lives, WaitPrescribed does not wait on this thread: for a fuzz
// target that plays the device and would otherwise sleep 100 ms a command.
class ScopedNoPrescribedWaits {
public:
    ScopedNoPrescribedWaits();
    ~ScopedNoPrescribedWaits();
    ScopedNoPrescribedWaits(const ScopedNoPrescribedWaits&) = delete;
    ScopedNoPrescribedWaits& operator=(const ScopedNoPrescribedWaits&) = delete;

private:
    bool previous_;
};
