// How fast the readers answer files built to stall them: a profile file of
// 100,000 nested elements, one of 2,000,000 empty elements, and a macro file
// of 5,000,000 lines, all refused with a message; and the line-end
// conversion of the largest macro text a file may hold.
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "macro/Db_profilemacrocontent.h"
#include "profile/Db_profilecontent.h"
#include "settings/Errors.h"
#include "settings/Resources.h"
#include "settings/TextFile.h"

namespace {

class Fixture {
public:
    Fixture()
    {
        const int levels = 100000;
        write(QStringLiteral("deep.pof"), QByteArray("<Root>") + QByteArray("<a>").repeated(levels)
                                              + QByteArray("</a>").repeated(levels) + QByteArray("</Root>"));
        write(QStringLiteral("wide.pof"),
              QByteArray("<Root>") + QByteArray("<a/>").repeated(2000000) + QByteArray("</Root>"));
        const QString macro = ResourceText(QStringLiteral("DefaultMacro")).value_or(QString());
        const QString lines = QStringLiteral("KeyDown 4 1 1\r\n").repeated(5000000);
        write(QStringLiteral("long.mac"),
              EncodeText(QString(macro).replace(QStringLiteral("<Syntax></Syntax>"),
                                                QStringLiteral("<Syntax>") + lines + QStringLiteral("</Syntax>")),
                         TextEncoding::Utf16LE));
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
    }
    QTemporaryDir dir_;
};

const Fixture& fixture()
{
    static const Fixture files;
    return files;
}

void refusedProfile(benchmark::State& state, const char* name)
{
    const QString path = fixture().path(QString::fromLatin1(name));
    for (auto _ : state) {
        SdbProfileSet set{};
        try {
            ReadProfileFile(path, set);
            state.SkipWithError("the file was read");
        } catch (const FileFormatError&) {
        }
    }
}

void BM_Profile100000Levels(benchmark::State& state)
{
    refusedProfile(state, "deep.pof");
}
BENCHMARK(BM_Profile100000Levels)->Unit(benchmark::kMillisecond);

void BM_Profile2000000Elements(benchmark::State& state)
{
    refusedProfile(state, "wide.pof");
}
BENCHMARK(BM_Profile2000000Elements)->Unit(benchmark::kMillisecond);

void BM_Macro5000000Lines(benchmark::State& state)
{
    const QString path = fixture().path(QStringLiteral("long.mac"));
    for (auto _ : state) {
        TdbProfileMacroContent macro;
        try {
            macro.LoadMacro(path);
            state.SkipWithError("the file was read");
        } catch (const FileFormatError&) {
        }
    }
}
BENCHMARK(BM_Macro5000000Lines)->Unit(benchmark::kMillisecond);

// The most lines a macro file under the size limit can hold.
void BM_LineEndsOfTheLargestScript(benchmark::State& state)
{
    const QString script = QStringLiteral("Delay 1\n").repeated(kMaxInputFileBytes / 2 / 8);
    for (auto _ : state)
        benchmark::DoNotOptimize(LineEndsToCrLf(script));
    state.SetItemsProcessed(state.iterations() * (kMaxInputFileBytes / 2 / 8));
}
BENCHMARK(BM_LineEndsOfTheLargestScript)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
