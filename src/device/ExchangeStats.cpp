#include "device/ExchangeStats.h"

#include <thread>

namespace {

thread_local ExchangeStats* collector = nullptr;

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

void WaitPrescribed(std::chrono::milliseconds pause)
{
    std::this_thread::sleep_for(pause);
    if (collector)
        collector->prescribedWaits += pause;
}
