// The whole image written to and read from korvo-devsim at its default 1 ms
// per exchange. What matters is overhead_ms, the time spent neither in
// exchanges nor in the waits the protocol prescribes, against elapsed_ms.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

#include "device/ExchangeStats.h"
#include "device/MemoryTransfer.h"
#include "device/TarvoxProtocol.h"
#include "device/HidTransports.h"
#include "sim/SimPaths.h"

namespace {

// One simulator for the whole run, in a runtime folder of its own.
class Simulator {
public:
    Simulator()
    {
        qputenv(kSimFolderVariable, folder_.path().toLocal8Bit());
        qputenv(kSimOnlyVariable, "1");
        process_.start(QStringLiteral(KORVO_DEVSIM_PATH), {QStringLiteral("--name"), QStringLiteral("bench")});
        if (process_.waitForReadyRead(10000))
            path_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~Simulator()
    {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    const QString& path() const { return path_; }

private:
    QTemporaryDir folder_;
    QProcess process_;
    QString path_;
};

const Simulator& simulator()
{
    static Simulator instance;
    return instance;
}

QByteArray benchImage()
{
    QByteArray image(tarvox::kMemorySize, '\0');
    for (int i = 2; i < image.size(); ++i)
        image[i] = static_cast<char>((i * 7) & 0xFF);
    return image;
}

void report(benchmark::State& state, const ExchangeStats& stats, std::chrono::nanoseconds elapsed)
{
    const TransferFigures figures = FiguresOf(stats, elapsed);
    state.SetIterationTime(figures.elapsedMs / 1000.0);
    state.counters["elapsed_ms"] = figures.elapsedMs;
    state.counters["exchanges"] = figures.exchanges;
    state.counters["exchange_ms"] = figures.exchangeMs;
    state.counters["waits_ms"] = figures.waitsMs;
    state.counters["overhead_ms"] = figures.overheadMs;
    state.counters["overhead_pct"] = 100.0 * figures.overheadMs / figures.elapsedMs;
}

void BM_WriteFullImage(benchmark::State& state)
{
    const QString path = simulator().path();
    const QByteArray image = benchImage();
    for (auto _ : state) {
        const ScopedExchangeStats stats;
        const auto start = std::chrono::steady_clock::now();
        if (!WriteDeviceImage(path, image)) {
            state.SkipWithError("the write failed");
            return;
        }
        report(state, stats.stats(), std::chrono::steady_clock::now() - start);
    }
}

void BM_ReadFullImage(benchmark::State& state)
{
    const QString path = simulator().path();
    for (auto _ : state) {
        const ScopedExchangeStats stats;
        const auto start = std::chrono::steady_clock::now();
        if (!ReadDeviceMemory(path)) {
            state.SkipWithError("the read failed");
            return;
        }
        report(state, stats.stats(), std::chrono::steady_clock::now() - start);
    }
}

BENCHMARK(BM_WriteFullImage)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFullImage)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (simulator().path().isEmpty()) {
        std::fprintf(stderr, "korvo-devsim did not start\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
