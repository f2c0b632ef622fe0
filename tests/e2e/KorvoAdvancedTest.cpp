// The Advanced page driven by real pointer drags and clicks: DPI levels with
// and without the X/Y lock, polling, LEDs, response time and angle snapping
// land in the right bytes of the right profiles when applied; the
// double-click test area answers to the time the page sets; screenshots.
// The program keeps its pointer settings in GNOME's keys on GIO's memory
// backend, so no test touches a real desktop.
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "KorvoFixture.h"
#include "Wait.h"

namespace e2e {
namespace {

// A track bar of the page: its place in the main window (as laid out, one
// pixel narrower than its layout text), its thumb band and its range.
struct Bar {
    QPoint topLeft;
    int width;
    int thumbTop, thumbWidth, thumbHeight;
    int minimum, maximum;

    // The centre of the thumb when the bar stands at `value`.
    QPoint thumb(int value) const
    {
        const double span = width - thumbWidth;
        const int left = static_cast<int>(std::lround((value - minimum) * span / (maximum - minimum)));
        return topLeft + QPoint(left + thumbWidth / 2, thumbTop + thumbHeight / 2);
    }
};

Bar dpiX(int level) { return {{152, 172 + 28 * level}, 513, 4, 17, 10, 1, 82}; }
Bar dpiY(int level) { return {{152, 180 + 28 * level}, 513, 7, 17, 10, 1, 82}; }
Bar otherBar(int top, int minimum, int maximum) { return {{247, top}, 270, 5, 13, 16, minimum, maximum}; }
const Bar kPolling = otherBar(287, 0, 9);
const Bar kBrightness = otherBar(365, 0, 5);
const Bar kDoubleClick = otherBar(431, 0, 10);
const Bar kResponse = otherBar(464, 1, 10);

// Centres of skinned buttons (their size is their picture's).
QPoint lockDpi(int level)
{
    static const int top[4] = {189, 218, 250, 280};
    return {699 + 9, top[level] + 6};
}
QPoint dpiLevel(int level) { return {32 + 3 + 10, 179 + 3 + 28 * level + 9}; }
const QPoint kBreathing(31 + 269 + 10, 340 + 3 + 9);
const QPoint kAqua(585 + 123 + 10, 340 + 3 + 10);
const QPoint kAngleSnapping(415 + 10, 498 + 9);
const QRect kTestArea(564, 379, 201, 104);

// The Advanced tab: further right where its caption is longer.
QPoint advancedTab(const QString& language)
{
    return {6 + (language == QLatin1String("Russian") ? 178 : 90) + 6, 104 + 6 + 8};
}

class KorvoAdvancedTest : public KorvoTest {
protected:
    void SetUp() override
    {
        // Inherited by the program through the sandbox's environment.
        qputenv("KORVO_POINTER_SETTINGS", "gsettings");
        qputenv("GSETTINGS_BACKEND", "memory");
        KorvoTest::SetUp();
    }

    void TearDown() override
    {
        KorvoTest::TearDown();
        qunsetenv("KORVO_POINTER_SETTINGS");
        qunsetenv("GSETTINGS_BACKEND");
    }

    // Opens the Advanced page and waits until it shows the profile (the
    // polling rate of every default profile is 9).
    ::testing::AssertionResult openAdvancedPage(const QString& language = QStringLiteral("English"))
    {
        if (!clickIn(title::kMain, advancedTab(language)))
            return ::testing::AssertionFailure() << "no main window";
        return WaitUntil(QStringLiteral("the Advanced page"), 10000, [&] { return thumbShownAt(kPolling, 9); });
    }

    // The thumbs are purple, the panel under them grey.
    bool thumbShownAt(const Bar& bar, int value) const
    {
        const QColor colour = x.pixel(at(bar.thumb(value)));
        return colour.red() - colour.green() > 25 && colour.blue() - colour.green() > 25;
    }

    // Drags the thumb from where it is shown to `to`, and waits until it
    // stands there.
    void drag(const Bar& bar, int from, int to)
    {
        ASSERT_TRUE(WaitUntil(QStringLiteral("the thumb at %1").arg(from), 10000,
                              [&] { return thumbShownAt(bar, from); }));
        x.drag(at(bar.thumb(from)), at(bar.thumb(to)));
        ASSERT_TRUE(WaitUntil(QStringLiteral("the thumb to move from %1 to %2").arg(from).arg(to), 10000,
                              [&] { return thumbShownAt(bar, to) && !thumbShownAt(bar, from); }));
    }
    void click(QPoint client) { x.click(at(client)); }

    QImage testArea() const { return x.grab(QRect(at(kTestArea.topLeft()), kTestArea.size())); }

    // True when the test area's picture leaves its resting frame within the
    // time its animation takes.
    bool testAreaPlays(const QImage& resting)
    {
        return bool(WaitUntil(QStringLiteral("the test area to play"), 1500, [&] { return testArea() != resting; }));
    }

    // Applies and waits for the write to end; the mouse's image then.
    QByteArray applyAndReadImage()
    {
        EXPECT_TRUE(clickIn(title::kMain, place::kApply));
        EXPECT_TRUE(x.waitForWindow(title::kProgramming, 10000));
        EXPECT_TRUE(x.waitForWindowGone(title::kProgramming, kWriteMs));
        const QString written = sandbox.path(QStringLiteral("written.bin"));
        EXPECT_TRUE(devsim->saveImage(written));
        return ReadFileBytes(written);
    }

    QString workingProfileText() const
    {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder(ReadFileBytes(sandbox.workingProfile()).mid(2));
    }
};

// The number under `element` inside `parent` of the profile file.
int profileNumber(const QString& text, const QString& parent, const QString& element)
{
    const QRegularExpression pattern(QStringLiteral("<%1>.*?<%2>(-?\\d+)</%2>.*?</%1>").arg(parent, element),
                                     QRegularExpression::DotMatchesEverythingOption);
    const auto match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

TEST_F(KorvoAdvancedTest, EveryControlLandsInItsOwnBytesOfTheRightProfile)
{
    ASSERT_TRUE(seedWorkingProfile());
    ASSERT_TRUE(startWithMouse(kOneMillisecond));
    ASSERT_TRUE(waitForCurrentTile(0));
    ASSERT_TRUE(openAdvancedPage());

    // Profile 0: level 2 unlocked at 1,600 x 3,200; the other settings.
    click(lockDpi(1));
    drag(dpiY(1), 16, 32);
    drag(kPolling, 9, 4);
    click(kBreathing);
    click(kAqua);
    drag(kBrightness, 5, 2);
    drag(kResponse, 6, 3);
    click(kAngleSnapping);

    // Profile 1: level 2 locked, its X bar to 800 takes Y along; level 4
    // becomes the active one.
    ASSERT_TRUE(clickIn(title::kMain, place::TileBackground(1)));
    ASSERT_TRUE(waitForCurrentTile(1));
    drag(dpiX(1), 16, 8);
    click(dpiLevel(3));

    QStringList names;
    for (int k = 0; k < 4; ++k)
        names << profileName(k).value_or(QString());
    const QString defaults = sandbox.path(QStringLiteral("defaults.bin"));
    ASSERT_TRUE(encodeDefaultImage(names.join(QLatin1Char(',')), defaults));
    const QByteArray before = ReadFileBytes(defaults);

    const QByteArray written = applyAndReadImage();
    ASSERT_EQ(written.size(), 73728);
    const QString expectedPath = sandbox.path(QStringLiteral("expected.bin"));
    ASSERT_TRUE(encodeWorkingProfile(expectedPath));
    EXPECT_TRUE(written == ReadFileBytes(expectedPath)) << "the mouse holds the saved profile set";

    struct Byte {
        int offset;
        int value;
        const char* what;
    };
    const Byte changes[] = {
        {0x020, 0x04, "profile 0 response time 1 ms (4 x 250 us), level 1 active"},
        {0x023, 0xC0, "profile 1 active level 4 over response time 32"},
        {0x028, 0x06, "profile 0 report rate 6 ms"},
        {0x029, 0x06, "profile 0 report rate 6 ms"},
        {0x035, 0x20, "profile 0 level 2 Y 3,200 (X stays 1,600)"},
        {0x044, 0x08, "profile 1 level 2 X 800"},
        {0x045, 0x08, "profile 1 level 2 Y 800 with the lock"},
        {0x070, 0x4B, "profile 0 LED: 40 % | angle snapping | breathing"},
        {0x071, 0x00, "profile 0 aqua red"},
        {0x072, 0x4E, "profile 0 aqua green"},
        {0x073, 0xA0, "profile 0 aqua blue"},
        {0x074, 0xA9, "profile 1 angle snapping, one setting for all"},
        {0x078, 0xA9, "profile 2 angle snapping"},
        {0x07C, 0xA9, "profile 3 angle snapping"},
    };
    std::set<int> expectedOffsets;
    for (const Byte& change : changes) {
        expectedOffsets.insert(change.offset);
        EXPECT_EQ(static_cast<unsigned char>(written[change.offset]), change.value) << change.what;
    }
    EXPECT_EQ(static_cast<unsigned char>(written[0x034]), 0x10) << "profile 0 level 2 X 1,600";
    std::set<int> changed;
    for (int offset = 2; offset < written.size(); ++offset) {
        if (written[offset] != before[offset])
            changed.insert(offset);
    }
    EXPECT_EQ(changed, expectedOffsets) << "only these bytes differ from the defaults (past the checksum)";

    // The locks are kept in the file only.
    const QString profileText = workingProfileText();
    EXPECT_EQ(profileNumber(profileText, QStringLiteral("DPI0"), QStringLiteral("IndependentXY")), 13);
    EXPECT_EQ(profileNumber(profileText, QStringLiteral("DPI1"), QStringLiteral("IndependentXY")), 15);
}

TEST_F(KorvoAdvancedTest, TestAreaAnswersToTheDoubleClickTimeTheBarSets)
{
    ASSERT_TRUE(seedWorkingProfile());
    ASSERT_TRUE(startWithMouse());
    ASSERT_TRUE(openAdvancedPage());
    // GNOME's default 400 ms shows as step 7; the slowest step is 900 ms.
    drag(kDoubleClick, 7, 0);
    const QImage resting = testArea();
    const QPoint area = at(kTestArea.center());

    // Two clicks half a second apart: a double click at 900 ms.
    x.click(area);
    QThread::msleep(500);  // the pause between the clicks is the input itself
    x.click(area);
    EXPECT_TRUE(testAreaPlays(resting)) << "two clicks within 900 ms play the picture";
    EXPECT_TRUE(WaitUntil(QStringLiteral("the picture to rest again"), 3000, [&] { return testArea() == resting; }));

    // The fastest step, 200 ms: the same two clicks are two single clicks.
    drag(kDoubleClick, 0, 10);
    x.click(area);
    QThread::msleep(500);
    x.click(area);
    EXPECT_FALSE(testAreaPlays(resting)) << "clicks slower than 200 ms leave the picture at rest";
    x.doubleClick(area);
    EXPECT_TRUE(testAreaPlays(resting)) << "a quick double click still plays it";
}

class KorvoAdvancedScreenshotTest : public KorvoAdvancedTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(KorvoAdvancedScreenshotTest, AdvancedPage)
{
    const QString language = QLatin1String(GetParam());
    ASSERT_TRUE(sandbox.setLanguage(language));
    ASSERT_TRUE(seedWorkingProfile());
    ASSERT_TRUE(startWithMouse());
    ASSERT_TRUE(waitForCurrentTile(0));
    ASSERT_TRUE(openAdvancedPage(language));
    const QString path = screenshotPath(QStringLiteral("advanced-page-") + language);
    ASSERT_TRUE(x.saveScreenshot(path, main.geometry.adjusted(-20, -20, 20, 20))) << path.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, KorvoAdvancedScreenshotTest, ::testing::Values("English", "Russian"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace e2e
