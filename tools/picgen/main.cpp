// korvo-picgen: paints every interface picture from the declarative
// description, in every language, into one folder:
//   korvo-picgen <Pictures.json> <LanguageText.ini> <PictureText.ini> <out>
//                [--contact-sheets <folder>] [--text-log]
// Files are named name_language.png (.gif for the animated one), and
// name_language@2x.png at twice the size for high-density screens; pictures
// that exist in English only are written once. A file whose content did not
// change keeps its time stamp. A picture with a text below its legibility
// floor, or too large for its box, is refused. --text-log lists every text
// that was shrunk to fit. Painting needs a GUI application for fonts; the
// offscreen platform serves when none is set.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <cstdio>
#include <thread>
#include <vector>

#include "ContactSheet.h"
#include "Description.h"
#include "GifWriter.h"
#include "PictureTexts.h"
#include "Styles.h"

namespace {

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "korvo-picgen: %s\n", qPrintable(message));
    std::exit(1);
}

struct Job {
    const PictureSpec* spec;
    QString language;
    int scale;
    QImage picture;    // for the contact sheets
    QByteArray bytes;  // the file
    QList<DrawnText> texts;

    QString fileName() const
    {
        return spec->name + QLatin1Char('_') + language + (scale > 1 ? QStringLiteral("@%1x").arg(scale) : QString()) +
               QLatin1Char('.') + spec->format;
    }
};

QByteArray encodePng(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Light compression: half the generator's time went into zlib at the
    // default level, for files a fifth smaller.
    writer.setQuality(85);
    if (!writer.write(picture))
        return {};
    return bytes;
}

void render(Job& job, const PictureTexts& texts, const QImage* logical)
{
    if (job.spec->format == QLatin1String("gif")) {
        const QList<QImage> frames = DoubleClickAnimation(job.spec->size, job.scale);
        job.picture = frames.first();
        job.bytes = EncodeGif(frames, 6);
        return;
    }
    TextLog log;
    job.picture = RenderPicture(*job.spec, job.language, texts, job.scale, logical);
    job.texts = log.texts;
    if (!job.picture.isNull())
        job.bytes = encodePng(job.picture);
}

// A picture and its twin twice as large, which takes its outline from it.
void renderPair(Job& normal, Job& twin, const PictureTexts& texts)
{
    render(normal, texts, nullptr);
    render(twin, texts, &normal.picture);
}

// Writes `bytes` unless the file already holds them.
void writeIfChanged(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
        return;
    file.close();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write %1").arg(path));
}

void checkFonts()
{
    const QStringList needed = {"Liberation Sans", "Noto Sans CJK TC", "Noto Sans CJK SC", "Noto Sans CJK JP",
                                "Noto Sans CJK KR"};
    const QStringList families = QFontDatabase::families();
    for (const QString& family : needed)
        if (!families.contains(family))
            fail(QStringLiteral("font \"%1\" is missing (packages fonts-liberation2 and fonts-noto-cjk)").arg(family));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString sheetFolder;
    if (const qsizetype at = args.indexOf(QStringLiteral("--contact-sheets")); at >= 0 && at + 1 < args.size()) {
        sheetFolder = args.at(at + 1);
        args.remove(at, 2);
    }
    const bool textLog = args.removeAll(QStringLiteral("--text-log")) > 0;
    if (args.size() != 4)
        fail(QStringLiteral("usage: korvo-picgen Pictures.json LanguageText.ini PictureText.ini OUTDIR "
                            "[--contact-sheets DIR] [--text-log]"));
    checkFonts();

    QString error;
    QList<PictureSpec> pictures;
    if (!ReadDescription(args[0], pictures, error))
        fail(error);
    PictureTexts texts;
    if (!texts.Load(args[1], args[2], error))
        fail(error);
    ResolveTextGroups(pictures, texts);

    std::vector<Job> jobs;
    for (const PictureSpec& spec : pictures) {
        const QStringList languages = spec.localized ? kLanguages : QStringList{QStringLiteral("English")};
        for (const QString& language : languages)
            for (int scale : {1, 2})
                jobs.push_back(Job{&spec, language, scale, {}, {}, {}});
    }
    // Jobs come in pairs (normal, twin). The larger pictures first, so that
    // no thread is left with a big one at the end.
    std::vector<size_t> order(jobs.size() / 2);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&jobs](size_t a, size_t b) {
        const QSize sa = jobs[2 * a].spec->size, sb = jobs[2 * b].spec->size;
        return qint64(sa.width()) * sa.height() > qint64(sb.width()) * sb.height();
    });
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < order.size(); i = next++)
            renderPair(jobs[2 * order[i]], jobs[2 * order[i] + 1], texts);
    };
    std::vector<std::thread> threads;
    const int count = qBound(1, QThread::idealThreadCount(), 4);
    for (int i = 0; i < count; ++i)
        threads.emplace_back(worker);
    for (std::thread& thread : threads)
        thread.join();

    if (const QStringList missing = texts.Missing(); !missing.isEmpty())
        fail(QStringLiteral("texts without translation:\n  ") + missing.join(QStringLiteral("\n  ")));
    const QDir out(args[3]);
    if (!out.mkpath(QStringLiteral(".")))
        fail(QStringLiteral("cannot create %1").arg(args[3]));
    QStringList refused;
    for (const Job& job : jobs) {
        if (job.bytes.isEmpty())
            fail(QStringLiteral("cannot paint %1 (style %2)").arg(job.spec->name, job.spec->style));
        if (job.picture.size() != job.spec->sizeFor(job.language) * job.scale)
            fail(QStringLiteral("%1 came out at the wrong size").arg(job.fileName()));
        TextLog faults;
        faults.texts = job.texts;
        for (const QString& fault : faults.Faults())
            refused << job.fileName() + QStringLiteral(": ") + fault;
        if (textLog && job.scale == 1)
            for (const DrawnText& text : job.texts)
                if (text.px < text.wantedPx)
                    std::fprintf(stdout, "%s: \"%s\" %d -> %d px\n", qPrintable(job.fileName()),
                                 qPrintable(QString(text.text).replace(QLatin1Char('\n'), QLatin1Char(' '))),
                                 text.wantedPx, text.px);
    }
    if (!refused.isEmpty())
        fail(QStringLiteral("texts too small or too large for their place:\n  ") + refused.join(QStringLiteral("\n  ")));
    for (const Job& job : jobs)
        writeIfChanged(out.filePath(job.fileName()), job.bytes);

    if (!sheetFolder.isEmpty()) {
        QDir(sheetFolder).mkpath(QStringLiteral("."));
        for (const QString& language : kLanguages) {
            QList<SheetEntry> entries;
            for (const Job& job : jobs)
                if (job.scale == 1 && (job.language == language || (!job.spec->localized && job.language == QLatin1String("English"))))
                    entries.append(SheetEntry{job.spec->name, job.picture});
            const QString path = QDir(sheetFolder).filePath(QStringLiteral("ContactSheet_%1.png").arg(language));
            if (!ContactSheet(language, entries).save(path))
                fail(QStringLiteral("cannot write %1").arg(path));
        }
    }
    return 0;
}
