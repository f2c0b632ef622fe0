#include "device/ExchangeStats.h"

#include <thread>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

thread_local ExchangeStats* collector = nullptr;
thread_local bool waitsSkipped = false;

}  // namespace

ScopedExchangeStats::ScopedExchangeStats() : previous_(collector)
{
    collector = &stats_;
}

ScopedExchangeStats::~ScopedExchangeStats()
{
    collector = previous_;
}

void CountExchange(std::chrono::nanoseconds duration)
{
    if (collector) {
        ++collector->exchanges;
        collector->exchangeTime += duration;
    }
}

ScopedNoPrescribedWaits::ScopedNoPrescribedWaits() : previous_(waitsSkipped)
{
    waitsSkipped = true;
}

ScopedNoPrescribedWaits::~ScopedNoPrescribedWaits()
{
    waitsSkipped = previous_;
}

void WaitPrescribed(std::chrono::milliseconds pause)
{
    if (waitsSkipped)
        return;
    // A sleeper wakes late by the timer slack (50 us by default) plus the
    // scheduler's latency, which over the 1,152 block waits of a write adds
    // up. Spinning out the last stretch with yields made it worse on a busy
    // machine, where a yield hands the core to another task for a whole time
    // slice; a thread with the smallest slack sleeps to the deadline instead.
#ifdef __linux__
    thread_local const bool precise = ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    static_cast<void>(precise);
#endif
    const auto deadline = std::chrono::steady_clock::now() + pause;
    std::this_thread::sleep_until(deadline);
    if (collector) {
        collector->prescribedWaits += pause;
        collector->lateWakes += std::chrono::steady_clock::now() - deadline;
    }
}

TransferFigures FiguresOf(const ExchangeStats& stats, std::chrono::nanoseconds elapsed)
{
    const auto ms = [](std::chrono::nanoseconds time) {
        return std::chrono::duration<double, std::milli>(time).count();
    };
    TransferFigures figures;
    figures.elapsedMs = ms(elapsed);
    figures.exchanges = stats.exchanges;
    figures.exchangeMs = ms(stats.exchangeTime);
    figures.waitsMs = ms(stats.prescribedWaits);
    figures.overheadMs = figures.elapsedMs - figures.exchangeMs - figures.waitsMs;
    return figures;
}

QString StatsLine(const TransferFigures& figures)
{
    return QStringLiteral("elapsed_ms=%1 exchanges=%2 exchange_ms=%3 waits_ms=%4 overhead_ms=%5")
        .arg(figures.elapsedMs, 0, 'f', 1)
        .arg(figures.exchanges)
        .arg(figures.exchangeMs, 0, 'f', 1)
        .arg(figures.waitsMs, 0, 'f', 1)
        .arg(figures.overheadMs, 0, 'f', 1);
}
