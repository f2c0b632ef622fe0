/*
 * Provides the shared fixture for the end-to-end tests: it places the built program in its own
 * folder, starts it with the simulated mouse and clicks through its windows by client-coordinate
 * places. Screen state is read by grabbing the main window and comparing pixel colours at fixed
 * places, which is how tileIsCurrent and tabIsChecked decide without asking the program. The
 * file's results are also checked by encoding the working profile with korvoctl and comparing it
 * with the mouse's saved memory. startKorvo records the first process it starts in korvo, and
 * waitForMainWindow refreshes main, which the later clicks and pixel checks build on.
 * checkApplyStory is one full Apply story that fixtures can run with or without a desktop.
 */
#include "KorvoFixture.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include "Wait.h"

namespace e2e {

namespace place {

QPoint Tab(int tab)
{
    // Each entry is a tab's left edge. Tab 2, for example, gives (6 + 211 + 6, 118) = (223, 118).
    // Only indices 0 to 5 are valid, and none are checked.
    static const int left[6] = {4, 90, 211, 463, 574, 675};
    return QPoint(6 + left[tab] + 6, 104 + 6 + 8);
}

QRect ProfileNameLabel(int profile)
{
    // The four profile tiles share one row; profile must be 0 to 3.
    static const int left[4] = {54, 226, 399, 570};
    return QRect(left[profile], 583, 121, 15);
}

QRect ProfileNumberLabel(int profile)
{
    static const int left[4] = {31, 203, 376, 547};
    return QRect(left[profile], 583, 13, 15);
}

QPoint TileBackground(int profile)
{
    static const int left[4] = {22, 194, 367, 538};
    return QPoint(left[profile] + 3, 522 + 40);
}

}  // namespace place

void KorvoTest::SetUp()
{
    E2eTest::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_FALSE(KorvoPath().isEmpty()) << "the program is not built";
    ASSERT_TRUE(QDir().mkpath(programFolder()));
    const QString linked = programFolder() + QStringLiteral("/korvo");
    // A hard link is tried first; if it fails, for example across file systems, the binary is
    // copied. Either way the program runs from programFolder(), where its dump file is looked for.
    if (::link(QFile::encodeName(KorvoPath()).constData(), QFile::encodeName(linked).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(KorvoPath(), linked));
    }
}

void KorvoTest::checkApplyStory()
{
    // The working profile is on disk and the mouse holds something else, so
    // only a real write makes the two match.
    ASSERT_TRUE(seedWorkingProfile());
    const QString stale = sandbox.path(QStringLiteral("stale.bin"));
    ASSERT_TRUE(encodeDefaultImage(QStringLiteral("Stale 0,Stale 1,Stale 2,Stale 3"), stale));
    // The mouse starts with the stale image as its memory, which differs from the working set, so
    // a match below can only come from the write.
    ASSERT_TRUE(startWithMouse(kOneMillisecond + QStringList{QStringLiteral("--image"), stale}));
    // The probe covers (4, 4) to (51, 51), and (4 + 24, 4 + 24) = (28, 28) is its centre, the
    // point clicked below.
    const unsigned long probe = x.createClickProbe(QRect(4, 4, 48, 48));

    ASSERT_TRUE(clickIn(title::kMain, place::kApply));
    XWindow programming;
    ASSERT_TRUE(x.waitForWindow(title::kProgramming, 10000, &programming));
    EXPECT_EQ(programming.geometry.size(), QSize(422, 163));
    EXPECT_EQ(programming.geometry.center(), main.geometry.center());
    EXPECT_TRUE(x.pointerGrabbedElsewhere()) << "the programming dialog holds the pointer";
    x.click(QPoint(28, 28));
    // The click is tried while the dialog is still up; the check on the next line confirms that,
    // so the zero count means the click was swallowed, not missed.
    EXPECT_EQ(x.takeProbePresses(probe), 0) << "a click elsewhere during the write is swallowed";
    EXPECT_TRUE(x.findViewable(title::kProgramming)) << "the write was still running when the click was tried";

    ASSERT_TRUE(x.waitForWindowGone(title::kProgramming, kWriteMs));
    // The grab may outlive the dialog briefly, so it is waited on before clicks are expected to
    // reach the probe again.
    EXPECT_TRUE(WaitUntil(QStringLiteral("the pointer grab to be released"), 5000,
                          [&] { return !x.pointerGrabbedElsewhere(); }));
    x.click(QPoint(28, 28));
    EXPECT_EQ(x.takeProbePresses(probe), 1) << "clicks reach other windows again";
    EXPECT_TRUE(x.findViewable(title::kMain));
    EXPECT_FALSE(x.findViewable(title::kMessageBox)) << "no failure message";

    const QString written = sandbox.path(QStringLiteral("written.bin"));
    const QString expected = sandbox.path(QStringLiteral("expected.bin"));
    ASSERT_TRUE(devsim->saveImage(written));
    ASSERT_TRUE(encodeWorkingProfile(expected));
    // The saved memory is 73728 bytes and must equal korvoctl's encoding of the working set, not
    // the stale image it started with.
    EXPECT_EQ(ReadFileBytes(written).size(), 73728);
    EXPECT_TRUE(ReadFileBytes(written) == ReadFileBytes(expected)) << "the mouse holds the working profile set";
    EXPECT_FALSE(ReadFileBytes(written) == ReadFileBytes(stale));
}

::testing::AssertionResult KorvoTest::startKorvo(ChildProcess** started, const QStringList& arguments)
{
    ChildProcess* process = nullptr;
    // Only the first process started is kept in korvo. Later copies come back only through
    // `started`, which may be null.
    auto result = startHelper(QStringLiteral("korvo"), programFolder() + QStringLiteral("/korvo"), arguments, &process);
    if (!korvo)
        korvo = process;
    if (started)
        *started = process;
    return result;
}

::testing::AssertionResult KorvoTest::waitForMainWindow(int timeoutMs)
{
    // Passing &main updates the geometry that at(), clickIn and the pixel checks use.
    return x.waitForWindow(title::kMain, timeoutMs, &main);
}

::testing::AssertionResult KorvoTest::startWithMouse(const QStringList& devsimArguments)
{
    // The mouse starts before the program, so the program finds it on launch. The first failure is
    // returned and ends the chain.
    auto mouse = startDevsim(devsimArguments);
    if (!mouse)
        return mouse;
    auto started = startKorvo();
    if (!started)
        return started;
    return waitForMainWindow();
}

::testing::AssertionResult KorvoTest::clickIn(const QString& windowTitle, QPoint client, int button)
{
    const auto window = x.findViewable(windowTitle);
    if (!window)
        return ::testing::AssertionFailure() << "no viewable window \"" << windowTitle.toStdString() << "\"\n"
                                             << x.describeWindows().toStdString();
    // The client point is added to the window's current top-left, so clicks follow the window when
    // it moves.
    x.click(window->geometry.topLeft() + client, button);
    return ::testing::AssertionSuccess();
}

bool KorvoTest::tileIsCurrent(int profile) const
{
    const auto window = x.findViewable(title::kMain);
    if (!window)
        return false;
    const QImage shot = x.grab(window->geometry);
    // A label counts as lit if any pixel has all three channels at 240 or above.
    auto hasWhite = [&](const QRect& label) {
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() >= 240 && c.green() >= 240 && c.blue() >= 240)
                    return true;
            }
        return false;
    };
    // The current tile's picture differs from the other three, which match.
    const QColor current = shot.pixelColor(place::TileBackground(profile));
    // The reference is tile 1 when profile 0 is asked about, otherwise tile 0. Every other tile
    // must match it and differ from the current one.
    const QColor other = shot.pixelColor(place::TileBackground(profile == 0 ? 1 : 0));
    for (int k = 0; k < 4; ++k) {
        const bool white = hasWhite(place::ProfileNameLabel(k)) || hasWhite(place::ProfileNumberLabel(k));
        // Only the asked-for tile may have a lit label; a lit label anywhere else, or an unlit one
        // there, means not current.
        if (white != (k == profile))
            return false;
        if (k != profile && (shot.pixelColor(place::TileBackground(k)) != other || other == current))
            return false;
    }
    return true;
}

::testing::AssertionResult KorvoTest::waitForCurrentTile(int profile, int timeoutMs)
{
    // A tile under the pointer is drawn as current too.
    x.movePointer(QPoint(1023, 767));
    return WaitUntil(QStringLiteral("tile %1 to be drawn as the current profile").arg(profile), timeoutMs,
                     [&] { return tileIsCurrent(profile); });
}

bool KorvoTest::tabIsChecked(int tab) const
{
    const auto window = x.findViewable(title::kMain);
    if (!window)
        return false;
    const QImage shot = x.grab(window->geometry);
    const QColor checked = shot.pixelColor(place::Tab(tab));
    const QColor other = shot.pixelColor(place::Tab(tab == 0 ? 1 : 0));
    // The checked tab passes only if its pixel differs from every other tab, and all the others
    // share one colour.
    for (int k = 0; k < 6; ++k)
        if (k != tab && (shot.pixelColor(place::Tab(k)) != other || other == checked))
            return false;
    return true;
}

::testing::AssertionResult KorvoTest::waitForCheckedTab(int tab, int timeoutMs)
{
    x.movePointer(QPoint(1023, 767));
    return WaitUntil(QStringLiteral("tab %1 to be drawn checked").arg(tab), timeoutMs, [&] { return tabIsChecked(tab); });
}

std::optional<QString> KorvoTest::profileName(int profile, const QString& language) const
{
    // The name is read from the profile index as UTF-16, in the language's section under
    // ProfileName<n>. It is nullopt when absent.
    return ReadUtf16IniValue(sandbox.profileIndex(), language, QStringLiteral("ProfileName%1").arg(profile));
}

::testing::AssertionResult KorvoTest::encodeWorkingProfile(const QString& output, const QString& language)
{
    QStringList names;
    // All four names must exist. They are passed to korvoctl joined by commas, in the same way the
    // mouse stores them.
    for (int k = 0; k < 4; ++k) {
        const auto name = profileName(k, language);
        if (!name)
            return ::testing::AssertionFailure() << "ProfileData.ini has no ProfileName" << k << " in ["
                                                 << language.toStdString() << "]";
        names << *name;
    }
    const ToolResult result = korvoctl({QStringLiteral("encode"), sandbox.workingProfile(), QStringLiteral("--names"),
                                        names.join(QLatin1Char(',')), QStringLiteral("-o"), output});
    if (result.exitCode != 0)
        return ::testing::AssertionFailure() << "korvoctl encode: " << result.output.toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult KorvoTest::encodeDefaultImage(const QString& names, const QString& output)
{
    const ToolResult result = korvoctl({QStringLiteral("encode"), DefaultProfileFile(),
                                        QStringLiteral("--names"), names, QStringLiteral("-o"), output});
    if (result.exitCode != 0)
        return ::testing::AssertionFailure() << "korvoctl encode: " << result.output.toStdString();
    return ::testing::AssertionSuccess();
}

bool KorvoTest::seedWorkingProfile() const
{
    // QFile::copy does not overwrite, so seeding fails if the working profile already exists.
    return QDir().mkpath(QFileInfo(sandbox.workingProfile()).absolutePath())
        && QFile::copy(DefaultProfileFile(), sandbox.workingProfile());
}

}  // namespace e2e
