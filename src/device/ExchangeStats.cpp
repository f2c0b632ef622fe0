#include "device/ExchangeStats.h"

#include <thread>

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
    // A sleeper wakes up late by the scheduler's latency, 0.1 to 0.3 ms on a
    // busy machine, which over the 1,152 block waits of a write adds a
    // quarter of a second; so the last stretch is waited out by yielding.
    constexpr std::chrono::microseconds kWakeMargin{250};
    const auto deadline = std::chrono::steady_clock::now() + pause;
    std::this_thread::sleep_until(deadline - kWakeMargin);
    while (std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    if (collector)
        collector->prescribedWaits += pause;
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
