// Speed of the image encoder, the macro compiler and the memory dump.
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "device/MacroDump.h"
#include "device/MacroImage.h"
#include "macro/Db_profilemacrocontent.h"
#include "profile/MacroCompiler.h"
#include "profile/Profileencode.h"
#include "settings/Resources.h"

namespace {

// Writes the embedded DefaultScript_English resource into a temporary folder, then reads the
// triggers and the advanced settings from it into a zero-initialised set. Both reads finish before
// the folder is removed on return, so the set keeps only what the readers copied out.
SdbProfileSet defaultSet()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DefaultScript.pof"));
    WriteResourceToFile(QStringLiteral("DefaultScript_English"), path);
    SdbProfileSet set{};
    ReadTriggers(path, set);
    ReadAdvanced(path, set);
    return set;
}

// The four profile names that every BuildDeviceImage call in this file receives.
const ProfileNames kNames{QStringLiteral("Profile 0"), QStringLiteral("Profile 1"), QStringLiteral("Profile 2"),
                          QStringLiteral("Profile 3")};

// Editor-style lines, one word each: key press, delay, key release, delay.
QString editorScript(int lines)
{
    // Line i is kCycle[i % 4]. For example, six lines give KeyDown, Delay 12, KeyUp, Delay 96,
    // KeyDown, Delay 12. The lines are joined with CRLF, and the last one has no line end.
    static const QString kCycle[] = {QStringLiteral("KeyDown 4 1 1"), QStringLiteral("Delay 12"),
                                     QStringLiteral("KeyUp 4 1 1"), QStringLiteral("Delay 96")};
    QStringList script;
    for (int i = 0; i < lines; ++i)
        script << kCycle[i % 4];
    return script.join(QStringLiteral("\r\n"));
}

// Every button a macro, together filling the macro area up to a few words.
constexpr int kLinesPerMacro = (ImageLayout::kImageSize - ImageLayout::kMacroArea) / 2 / 28 - 1;

// Starts from the default set, so every setting other than the triggers is real, then turns every
// button of every profile into a macro. Object runs 1, 2, 3, 4, 5, 1, … over the buttons in order,
// profile after profile. Each "Macro r-o" name is unique, so each trigger gets its own path. The
// folder is prepended as given, so the caller supplies the trailing slash.
SdbProfileSet worstCaseSet(const QString& folder)
{
    SdbProfileSet set = defaultSet();
    for (int r = 0; r < kProfileCount; ++r)
        for (int o = 0; o < kButtonCount; ++o) {
            SdbTriggerContent& t = set[r].triggers[o];
            t.Simulator = SimulatorCode::Macro;
            t.Object = 1 + (r * kButtonCount + o) % 5;
            t.Text = t.MacroName = QStringLiteral("Macro %1-%2").arg(r).arg(o);
            t.MacroPath = folder + t.MacroName + QStringLiteral(".mac");
        }
    return set;
}

// The script source answers every macro path with an empty string, so no file is read. A fresh
// encoder each iteration keeps offsets from carrying over between runs.
void DefaultImage(benchmark::State& state)
{
    const SdbProfileSet set = defaultSet();
    for (auto _ : state) {
        TProfileEncode encoder;
        encoder.BuildDeviceImage(set, kNames, [](const QString&) { return QString(); });
        benchmark::DoNotOptimize(PackDeviceImage(encoder));
    }
}
BENCHMARK(DefaultImage)->Unit(benchmark::kMicrosecond);

// Every macro gets the same in-memory script of kLinesPerMacro lines. The nextMacroOffset counter
// is the encoder's offset after the last iteration, which shows how close the macros came to the
// end of the image.
void WorstCaseImage(benchmark::State& state)
{
    const SdbProfileSet set = worstCaseSet(QStringLiteral("/macros/"));
    const QString script = editorScript(kLinesPerMacro);
    int end = 0;
    for (auto _ : state) {
        TProfileEncode encoder;
        encoder.BuildDeviceImage(set, kNames, [&](const QString&) { return script; });
        benchmark::DoNotOptimize(PackDeviceImage(encoder));
        end = encoder.nextMacroOffset;
    }
    state.counters["nextMacroOffset"] = end;
}
BENCHMARK(WorstCaseImage)->Unit(benchmark::kMillisecond);

// The same with the 28 macro files read from disk, as BuildDeviceImage does.
void WorstCaseImageFromFiles(benchmark::State& state)
{
    // The folder and the macro files are created once, outside the timed loop. ReadMacroScript
    // opens them on every iteration, so each iteration includes the file reads.
    QTemporaryDir dir;
    const SdbProfileSet set = worstCaseSet(dir.path() + QLatin1Char('/'));
    SdbMacro macro;
    macro.Syntax = editorScript(kLinesPerMacro);
    for (const SdbProfile& profile : set)
        for (const SdbTriggerContent& t : profile.triggers)
            CreateMacroFile(t.MacroPath, macro);
    for (auto _ : state) {
        TProfileEncode encoder;
        encoder.BuildDeviceImage(set, kNames, ReadMacroScript);
        benchmark::DoNotOptimize(PackDeviceImage(encoder));
    }
}
BENCHMARK(WorstCaseImageFromFiles)->Unit(benchmark::kMillisecond);

// The 10,000 lines cycle through eight kinds of macro line. The second argument to
// CompileMacroWords is passed through unchanged. Items processed is iterations times 10,000, so
// the report reads as lines per second.
void Compile10000Lines(benchmark::State& state)
{
    static const QString kLines[] = {QStringLiteral("KeyDown 4 1 1"), QStringLiteral("Delay 12"),
                                     QStringLiteral("LeftDown 2 1"),  QStringLiteral("DelayS 1.5"),
                                     QStringLiteral("ComplexKey 110 3 1"), QStringLiteral("Delay 61500"),
                                     QStringLiteral("SetDelay 256 4 1"), QStringLiteral("KeyUp 224 1 1")};
    QStringList lines;
    for (int i = 0; i < 10000; ++i)
        lines << kLines[i % 8];
    for (auto _ : state)
        benchmark::DoNotOptimize(CompileMacroWords(lines, 3));
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(Compile10000Lines)->Unit(benchmark::kMicrosecond);

// Uninitialized is fine because every byte is then written. Byte i is the low byte of (i * 37) ^
// (i >> 8). For example, i = 256 gives 9472 ^ 1 = 0x2501, and that stores 0x01.
QByteArray fullImage()
{
    QByteArray image(ImageLayout::kImageSize, Qt::Uninitialized);
    for (int i = 0; i < image.size(); ++i)
        image[i] = char((i * 37) ^ (i >> 8));
    return image;
}

void DumpWrite(benchmark::State& state)
{
    const QByteArray image = fullImage();
    for (auto _ : state)
        benchmark::DoNotOptimize(DumpText(image));
}
BENCHMARK(DumpWrite)->Unit(benchmark::kMicrosecond);

// The text is built once, outside the loop, so only the parsing is timed. DumpWriteAndParse below
// times the full round trip.
void DumpParse(benchmark::State& state)
{
    const QByteArray text = DumpText(fullImage());
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseDumpText(text));
}
BENCHMARK(DumpParse)->Unit(benchmark::kMicrosecond);

void DumpWriteAndParse(benchmark::State& state)
{
    const QByteArray image = fullImage();
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseDumpText(DumpText(image)));
}
BENCHMARK(DumpWriteAndParse)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main for the benchmarks registered above.
BENCHMARK_MAIN();
