// The picture generator: every text of every picture in every language at
// a legible size and inside its place, one text size per row of buttons,
// the larger pictures cutting the same outline as the logical ones, and the
// text rules themselves on small fixtures.
#include <QGuiApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include "Canvas.h"
#include "Description.h"
#include "PictureTexts.h"
#include "Styles.h"

namespace {

// Suite-wide fixture: the description and the texts are read once into static heap objects and
// shared by every test, since each test renders many pictures from them.
class Generator : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QString error;
        pictures_ = new QList<PictureSpec>;
        texts_ = new PictureTexts;
        // The build macros must expand to string literals because QStringLiteral wraps them; a
        // failed read is reported with the loader's error text.
        ASSERT_TRUE(ReadDescription(QStringLiteral(KORVO_PICTURE_DESCRIPTION), *pictures_, error)) << qPrintable(error);
        ASSERT_TRUE(texts_->Load(QStringLiteral(KORVO_LANGUAGE_TABLE), QStringLiteral(KORVO_PICTURE_TEXTS), error))
            << qPrintable(error);
        // Text groups are resolved only after both loads have succeeded, because resolving needs
        // the picture list and the text table together.
        ResolveTextGroups(*pictures_, *texts_);
    }
    static void TearDownTestSuite()
    {
        delete pictures_;
        delete texts_;
    }

    static QStringList languagesOf(const PictureSpec& spec)
    {
        // Localized pictures are checked in every language; all other pictures are checked in
        // English alone.
        return spec.localized ? kLanguages : QStringList{QStringLiteral("English")};
    }

    static QList<PictureSpec>* pictures_;
    static PictureTexts* texts_;
};

QList<PictureSpec>* Generator::pictures_ = nullptr;
PictureTexts* Generator::texts_ = nullptr;

TEST_F(Generator, EveryTextIsLegibleAndFitsInEveryPictureAndLanguage)
{
    int drawn = 0;
    for (const PictureSpec& spec : *pictures_) {
        if (spec.format != QLatin1String("png"))
            continue;
        for (const QString& language : languagesOf(spec)) {
            // The log is never passed to RenderPicture, yet it gathers the texts drawn while it
            // exists, so a fresh log per language keeps those languages' texts apart.
            TextLog log;
            ASSERT_FALSE(RenderPicture(spec, language, *texts_).isNull()) << qPrintable(spec.name);
            for (const DrawnText& text : log.texts) {
                EXPECT_GE(text.px, text.minimumPx) << qPrintable(spec.name + "_" + language + ": " + text.text);
                // Beside each text's own minimum, a floor of 11 pixels applies where MinimumTextPx
                // gives 11 (the CJK samples below) and 10 everywhere else.
                EXPECT_GE(text.px, MinimumTextPx(text.text) == 11 ? 11 : 10);
                EXPECT_TRUE(text.fits) << qPrintable(spec.name + "_" + language + ": " + text.text);
            }
            drawn += int(log.texts.size());
        }
    }
    // More than 1000 texts proves the loops really rendered something, so the checks above cannot
    // pass on an empty run.
    EXPECT_GT(drawn, 1000) << "the texts of the pictures were seen";
    EXPECT_TRUE(texts_->Missing().isEmpty()) << qPrintable(texts_->Missing().join(", "));
}

TEST_F(Generator, ButtonsOfOneRowShareOneTextSizePerLanguage)
{
    // For each group and language, the sizes of all texts drawn across the group's pictures go
    // into one set; exactly one distinct size means the whole row matches.
    for (const char* group : {"actions", "tabs", "dialogButtons", "support"}) {
        for (const QString& language : kLanguages) {
            QSet<int> sizes;
            for (const PictureSpec& spec : *pictures_) {
                if (spec.params.value(QStringLiteral("textGroup")).toString() != QLatin1String(group))
                    continue;
                TextLog log;
                RenderPicture(spec, language, *texts_);
                for (const DrawnText& text : log.texts)
                    sizes.insert(text.px);
            }
            EXPECT_EQ(sizes.size(), 1) << group << " " << qPrintable(language);
        }
    }
}

// Each pixel of the logical picture that is the key colour is a whole block
// of key colour in the larger one, and the other way round.
TEST_F(Generator, LargerPicturesKeepTheLogicalOutline)
{
    for (const PictureSpec& spec : *pictures_) {
        if (spec.format != QLatin1String("png") || !spec.params.contains(QStringLiteral("key")))
            continue;
        const QString language = spec.localized ? QStringLiteral("Russian") : QStringLiteral("English");
        // The last argument is the scale: at 2 every logical pixel must become a 2×2 block.
        const QImage logical = RenderPicture(spec, language, *texts_, 1);
        const QImage larger = RenderPicture(spec, language, *texts_, 2);
        ASSERT_EQ(larger.size(), logical.size() * 2) << qPrintable(spec.name);
        // The top-left logical pixel is taken as the key colour; RGB_MASK drops alpha so only the
        // colour is compared.
        const QRgb key = logical.pixel(0, 0) & RGB_MASK;
        int wrong = 0;
        for (int y = 0; y < larger.height(); ++y)
            for (int x = 0; x < larger.width(); ++x)
                wrong += ((logical.pixel(x / 2, y / 2) & RGB_MASK) == key) != ((larger.pixel(x, y) & RGB_MASK) == key);
        EXPECT_EQ(wrong, 0) << qPrintable(spec.name);
    }
}

TEST(Text, FloorsAreTenPixelsForLatinAndCyrillicElevenForCjk)
{
    EXPECT_EQ(MinimumTextPx(QStringLiteral("250 µs")), 10);
    EXPECT_EQ(MinimumTextPx(QStringLiteral("Медленно")), 10);
    EXPECT_EQ(MinimumTextPx(QStringLiteral("遅い")), 11);
    EXPECT_EQ(MinimumTextPx(QStringLiteral("LED 모드")), 11);
    EXPECT_EQ(MinimumTextPx(QStringLiteral("按鍵")), 11);
}

// One DrawText scenario: the box, the requested size, and the size, fit and fault it must end
// with.
struct Case {
    const char* text;
    QSizeF box;
    int px;
    int expectedPx;  // what DrawText settles on; 0: smaller than asked, above the floor
    // Whether the final size lets the text fit inside the box.
    bool fits;
    // Whether the log must report a fault for this case.
    bool fault;
};

// A text shrinks to fit, but not below its floor; below the floor or too
// large at it is a fault that refuses the picture.
TEST(Text, ShrinksToFitButNeverBelowItsFloor)
{
    // Traces: the long caption in a 60×14 box shrinks to its floor of 10 and still overflows, a
    // fault; "100" asks for 9 px, below its floor of 10, so it fits yet is still a fault.
    const Case cases[] = {
        {"Apply", {200, 30}, 13, 13, true, false},
        {"A rather long caption", {110, 30}, 13, 0, true, false},
        {"A rather long caption that cannot fit", {60, 14}, 13, 10, false, true},
        {"遅い", {40, 17}, 11, 11, true, false},
        {"遅い遅い遅い遅い", {40, 17}, 13, 11, false, true},
        {"100", {40, 14}, 9, 9, true, true},
    };
    // The canvas only gives the painter a surface; its pixels are never read.
    QImage canvas(300, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    for (const Case& c : cases) {
        TextLog log;
        TextStyle style;
        style.px = c.px;
        DrawText(painter, QRectF(QPointF(0, 0), c.box), QString::fromUtf8(c.text), QStringLiteral("Japanese"), style);
        ASSERT_EQ(log.texts.size(), 1);
        if (c.expectedPx == 0) {
            EXPECT_LT(log.texts[0].px, c.px) << c.text;
            EXPECT_GE(log.texts[0].px, 10) << c.text;
        } else {
            EXPECT_EQ(log.texts[0].px, c.expectedPx) << c.text;
        }
        EXPECT_EQ(log.texts[0].fits, c.fits) << c.text;
        EXPECT_EQ(log.Faults().isEmpty(), !c.fault) << c.text;
    }
}

// Marked phrases stay whole: the text breaks at the marks, never inside a
// word, and the marks do not show.
TEST(Text, MarkedTextBreaksAtItsMarksOnly)
{
    // The '|' marks the one place where the text may break.
    const QString marked = QStringLiteral("左クリック機能が|必要です。");
    const QString shown = PhraseBreaksOnly(marked);
    EXPECT_FALSE(shown.contains(QLatin1Char('|')));
    const QFont font = FontFor(QStringLiteral("Japanese"), 14, false);
    const QFontMetricsF metrics(font);
    // Narrow enough for one phrase a line, too narrow for both.
    const qreal width = metrics.horizontalAdvance(QStringLiteral("左クリック機能が")) + 2;
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, width, 200), Qt::TextWordWrap, shown);
    EXPECT_LE(needed.width(), width);
    EXPECT_NEAR(needed.height(), 2 * metrics.lineSpacing(), 2) << "two lines, one per phrase";
    // This box is narrower than the first phrase, which must then overflow the box rather than
    // break inside the word.
    const qreal narrower = metrics.horizontalAdvance(QStringLiteral("左クリック")) + 2;
    const QRectF split = metrics.boundingRect(QRectF(0, 0, narrower, 200), Qt::TextWordWrap, shown);
    EXPECT_GT(split.width(), narrower) << "rather too wide than broken inside a word";
    EXPECT_EQ(PhraseBreaksOnly(QStringLiteral("no marks")), QStringLiteral("no marks"));
}

TEST(Flatten, HardEdgesLeaveNoBlendWithTheKey)
{
    QImage picture(8, 1, QImage::Format_ARGB32);
    // Alpha runs 0, 36, 72, … 252 across the row, so pixels 0–3 are under 128 and must become pure
    // key colour, and pixels 4–7 must become the pure picture colour.
    for (int x = 0; x < 8; ++x)
        picture.setPixel(x, 0, qRgba(200, 100, 50, x * 36));
    const QColor key(17, 17, 20);
    const QImage soft = FlattenOnKey(picture, {key, false});
    const QImage hard = FlattenOnKey(picture, {key, true});
    for (int x = 0; x < 8; ++x) {
        const QRgb out = hard.pixel(x, 0) & RGB_MASK;
        if (x * 36 < 128)
            EXPECT_EQ(out, key.rgb() & RGB_MASK) << x;
        else
            EXPECT_EQ(out, qRgb(200, 100, 50) & RGB_MASK) << x;
    }
    // Pixel 2 has alpha 72; flattened softly it is a blend, so it differs from the key.
    EXPECT_NE(soft.pixel(2, 0) & RGB_MASK, key.rgb() & RGB_MASK) << "soft edges blend";
}

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is used unless the caller chose one, so the tests run without a
    // display; QGuiApplication must exist before any font or painting work.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
