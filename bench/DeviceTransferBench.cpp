// The whole image written to and read from korvo-devsim at its default 1 ms
// per exchange, in this process and through korvoctl (a safe write: lock,
// backup read, backup file, marker). What matters is overhead_ms, the time
// spent neither in exchanges nor in the waits the protocol prescribes,
// against elapsed_ms.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

#include "device/ExchangeStats.h"
#include "device/Io_hid.h"
#include "device/MacroImage.h"
#include "device/MemoryTransfer.h"
#include "device/TarvoxProtocol.h"
#include "device/HidTransports.h"
#include "sim/SimPaths.h"

namespace {

// One simulator for the whole run, in a runtime folder of its own.
class Simulator {
public:
    // The variables are set in this process before the simulator starts, so the child inherits
    // them. The simulator's first line of output is taken as the device path. If nothing arrives
    // within 10 s, the path stays empty, and main checks for that.
    Simulator()
    {
        qputenv(kSimFolderVariable, folder_.path().toLocal8Bit());
        qputenv(kSimOnlyVariable, "1");
        // korvoctl's backups and locks go here too, not to the user's folders.
        qputenv("XDG_DATA_HOME", folder_.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", folder_.path().toLocal8Bit());
        process_.start(QStringLiteral(KORVO_DEVSIM_PATH), {QStringLiteral("--name"), QStringLiteral("bench")});
        if (process_.waitForReadyRead(10000))
            path_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~Simulator()
    {
        // Terminates the simulator and waits up to 5 s for it to end.
        process_.terminate();
        process_.waitForFinished(5000);
    }
    const QString& path() const { return path_; }
    QString file(const QString& name) const { return folder_.filePath(name); }

private:
    // Declared before process_, so the folder is destroyed after the process object, once the
    // simulator has been terminated.
    QTemporaryDir folder_;
    QProcess process_;
    QString path_;
};

// A function-local static, created on its first call (main makes that call before any benchmark
// runs) and destroyed at exit. All three benchmarks therefore talk to one simulator.
const Simulator& simulator()
{
    static Simulator instance;
    return instance;
}

// Fills tarvox::kMemorySize bytes. The first two bytes stay zero and byte i is (i * 7) & 0xFF, so
// byte 40 is 280 & 255 = 24.
QByteArray benchImage()
{
    QByteArray image(tarvox::kMemorySize, '\0');
    for (int i = 2; i < image.size(); ++i)
        image[i] = static_cast<char>((i * 7) & 0xFF);
    return image;
}

// The benchmarks use manual time, so the iteration time comes from the measured elapsed
// milliseconds converted to seconds. overhead_pct is overhead over elapsed, so 50 ms out of 2,000
// ms gives 2.5. late_wake_ms converts the lateWakes duration to milliseconds.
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
    state.counters["late_wake_ms"] = std::chrono::duration<double, std::milli>(stats.lateWakes).count();
}

void BM_WriteFullImage(benchmark::State& state)
{
    const QString path = simulator().path();
    const QByteArray image = benchImage();
    for (auto _ : state) {
        // The stats object is made before the clock starts, so its figures cover the same span as
        // the elapsed time.
        const ScopedExchangeStats stats;
        const auto start = std::chrono::steady_clock::now();
        // Opened after the clock starts, so opening the connection is part of the timed write.
        const HidTransferScope scope(path);  // one connection, as the programs keep
        // A failed write stops the benchmark with an error instead of reporting figures.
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
        // This benchmark opens no transfer scope of its own.
        if (!ReadDeviceMemory(path)) {
            state.SkipWithError("the read failed");
            return;
        }
        report(state, stats.stats(), std::chrono::steady_clock::now() - start);
    }
}

// korvoctl write --stats, whose last line carries the figures.
void BM_KorvoctlWrite(benchmark::State& state)
{
    // The image file is written once, into the simulator's folder, before the timed loop. The
    // checksum is stored into the image before it is written out.
    const QString imageFile = simulator().file(QStringLiteral("bench.bin"));
    QFile file(imageFile);
    QByteArray image = benchImage();
    StoreImageChecksum(image);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size()) {
        state.SkipWithError("the image file cannot be written");
        return;
    }
    file.close();
    // Matches the last line of the tool's output. overhead_ms may be negative, which is why its
    // group allows a minus sign.
    static const QRegularExpression line(QStringLiteral(
        "elapsed_ms=([0-9.]+) exchanges=([0-9]+) exchange_ms=([0-9.]+) waits_ms=([0-9.]+) overhead_ms=(-?[0-9.]+)"));
    for (auto _ : state) {
        QProcess korvoctl;
        korvoctl.start(QStringLiteral(KORVOCTL_PATH),
                       {QStringLiteral("write"), imageFile, QStringLiteral("--stats"), QStringLiteral("--device"),
                        simulator().path()});
        // Up to 120 s per run. Any failure to finish, a non-zero exit code or a missing figures
        // line skips the benchmark.
        const bool finished = korvoctl.waitForFinished(120000);
        const QRegularExpressionMatch figures = line.match(QString::fromUtf8(korvoctl.readAllStandardOutput()));
        if (!finished || korvoctl.exitCode() != 0 || !figures.hasMatch()) {
            state.SkipWithError("korvoctl write failed");
            return;
        }
        const double elapsed = figures.captured(1).toDouble();
        // The iteration time is the elapsed time the tool reports itself, so starting the process
        // is not counted.
        state.SetIterationTime(elapsed / 1000.0);
        state.counters["elapsed_ms"] = elapsed;
        state.counters["exchanges"] = figures.captured(2).toDouble();
        state.counters["exchange_ms"] = figures.captured(3).toDouble();
        state.counters["waits_ms"] = figures.captured(4).toDouble();
        state.counters["overhead_ms"] = figures.captured(5).toDouble();
        state.counters["overhead_pct"] = 100.0 * figures.captured(5).toDouble() / elapsed;
    }
}

// Registration order is run order: the in-process write, then the two tool writes, then the reads
// of the image they left. Iteration counts are fixed, and the time comes from the figures.
BENCHMARK(BM_WriteFullImage)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KorvoctlWrite)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFullImage)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The application object exists before any QProcess is used. benchmark::Initialize removes its own
// flags. If the simulator has no path, the program exits with 1 before running anything.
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
