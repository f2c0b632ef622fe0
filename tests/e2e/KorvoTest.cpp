// The program on a bare X server (no window manager) with the simulated
// mouse: start, apply, profile switches on the mouse, unplug and plug, the
// no-mouse end, a second copy, default settings, renaming, a failed write.
#include <QFile>

#include <gtest/gtest.h>

#include "KorvoFixture.h"
#include "Wait.h"

namespace e2e {
namespace {


// A first start from a named image: the loading dialog must show before the main window, and the
// four names encoded into the image must reach the profile index.
TEST_F(KorvoTest, StartReadsTheMouseBehindTheLoadingDialogThenShowsTheMainWindow)
{
    // A first start: the profiles and names come from the mouse.
    const QString image = sandbox.path(QStringLiteral("named.bin"));
    ASSERT_TRUE(encodeDefaultImage(QStringLiteral("Alpha,Bravo,Charlie,Delta"), image));
    // The one-millisecond latency makes the read slow enough that the loading dialog is seen while
    // the main window is still absent.
    ASSERT_TRUE(startDevsim(kOneMillisecond + QStringList{QStringLiteral("--image"), image}));
    ASSERT_TRUE(startKorvo());

    XWindow loading;
    ASSERT_TRUE(x.waitForWindow(title::kLoading, 20000, &loading));
    EXPECT_EQ(loading.geometry.size(), QSize(422, 303));
    // With no window manager, centring on the 1024 by 768 screen is checked by comparing the
    // centres of the two rectangles.
    EXPECT_EQ(loading.geometry.center(), QRect(0, 0, 1024, 768).center());
    EXPECT_FALSE(x.findViewable(title::kMain)) << "the main window waits for the read";

    ASSERT_TRUE(waitForMainWindow());
    EXPECT_TRUE(x.waitForWindowGone(title::kLoading, 5000));
    EXPECT_EQ(main.geometry.size(), QSize(792, 622));
    EXPECT_EQ(main.geometry.center(), QRect(0, 0, 1024, 768).center());
    EXPECT_TRUE(waitForCheckedTab(0)) << "the Button tab";
    EXPECT_TRUE(waitForCurrentTile(0));

    const QStringList expected = {QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie"),
                                  QStringLiteral("Delta")};
    // value_or puts in "(missing)" so that an absent name fails with readable text rather than as
    // an empty optional.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(profileName(k).value_or(QStringLiteral("(missing)")), expected[k]) << "ProfileName" << k;
    EXPECT_TRUE(QFile::exists(sandbox.workingProfile()));
    EXPECT_TRUE(QFile::exists(programFolder() + QStringLiteral("/MacroData.txt"))) << "the dump beside the program";

    // The window is shaped: its rounded corner shows what lies behind.
    EXPECT_EQ(x.pixel(main.geometry.topLeft()), XServer::kRootColour);
    // A point well inside the window must not show the root colour, so the corner check cannot
    // pass for a window that was never drawn.
    EXPECT_NE(x.pixel(at(QPoint(400, 300))), XServer::kRootColour);

    // SIGTERM ends it like the tray's Exit: exit code 0, the dump removed.
    ::kill(static_cast<pid_t>(korvo->pid()), SIGTERM);
    int exitCode = -1;
    // The exit code is only meaningful once the wait has seen the process end, hence ASSERT here
    // and EXPECT on the code.
    ASSERT_TRUE(korvo->waitForExit(15000, &exitCode));
    EXPECT_EQ(exitCode, 0) << korvo->describe().toStdString();
    // The dump written beside the program at start must be gone after an end by SIGTERM.
    EXPECT_FALSE(QFile::exists(programFolder() + QStringLiteral("/MacroData.txt")));
}

TEST_F(KorvoTest, ApplyWritesTheWorkingProfileWhileTheProgrammingDialogSwallowsClicks)
{
    // The whole scenario lives in checkApplyStory of the fixture.
    checkApplyStory();
}

TEST_F(KorvoTest, ProfileSwitchOnTheMouseMovesTheCurrentTile)
{
    ASSERT_TRUE(startWithMouse());
    ASSERT_TRUE(waitForCurrentTile(0));
    // ctl sends the simulated mouse a command; a profile switch made on the device side must move
    // the current tile without any click in the program.
    ASSERT_TRUE(devsim->ctl({QStringLiteral("switch-profile"), QStringLiteral("2")}));
    EXPECT_TRUE(waitForCurrentTile(2));
    ASSERT_TRUE(devsim->ctl({QStringLiteral("switch-profile"), QStringLiteral("3")}));
    EXPECT_TRUE(waitForCurrentTile(3));
}

TEST_F(KorvoTest, UnplugShowsTheNoMouseDialogAndPlugBringsTheWindowBack)
{
    ASSERT_TRUE(startWithMouse());
    // The Macro tab is chosen first, so the check after plugging back in can show the program
    // returned to the Button tab instead of keeping this page.
    ASSERT_TRUE(clickIn(title::kMain, place::Tab(2)));
    ASSERT_TRUE(waitForCheckedTab(2)) << "the Macro tab";
    ASSERT_TRUE(devsim->ctl({QStringLiteral("unplug")}));
    XWindow noMouse;
    ASSERT_TRUE(x.waitForWindow(title::kNoMouse, 10000, &noMouse));
    EXPECT_EQ(noMouse.geometry.size(), QSize(422, 303));
    EXPECT_EQ(noMouse.geometry.center(), QRect(0, 0, 1024, 768).center());
    // While the mouse is unplugged the main window must be withdrawn, not merely covered by the
    // dialog.
    EXPECT_TRUE(x.waitForWindowGone(title::kMain, 5000));

    ASSERT_TRUE(devsim->ctl({QStringLiteral("plug")}));
    EXPECT_TRUE(x.waitForWindowGone(title::kNoMouse, 10000));
    ASSERT_TRUE(waitForMainWindow(10000));
    EXPECT_TRUE(korvo->running());
    EXPECT_TRUE(waitForCheckedTab(0)) << "back on the Button tab";

    // The new connection follows the mouse as the first did.
    ASSERT_TRUE(devsim->ctl({QStringLiteral("switch-profile"), QStringLiteral("1")}));
    // Tile 1 following a device switch shows that the program listens on the connection opened
    // after the plug.
    EXPECT_TRUE(waitForCurrentTile(1));
}

TEST_F(KorvoTest, NoMouseAtStartAndTheDialogClosedEndsTheProgram)
{
    // No simulated mouse is started, so the start finds none; closing the dialog with its own
    // button ends with code 0, unlike the start failures below, which end with 1.
    ASSERT_TRUE(startKorvo());
    ASSERT_TRUE(x.waitForWindow(title::kNoMouse, 20000));
    EXPECT_FALSE(x.findViewable(title::kMain));
    ASSERT_TRUE(clickIn(title::kNoMouse, place::kNoMouseClose));
    int exitCode = -1;
    ASSERT_TRUE(korvo->waitForExit(15000, &exitCode));
    EXPECT_EQ(exitCode, 0);
}

TEST_F(KorvoTest, MousePluggedWhileTheNoMouseDialogShowsContinuesTheStart)
{
    ASSERT_TRUE(startDevsim());
    // The mouse is unplugged before the program starts, so the plug afterwards must let the same
    // start go on without a restart.
    ASSERT_TRUE(devsim->ctl({QStringLiteral("unplug")}));
    ASSERT_TRUE(startKorvo());
    ASSERT_TRUE(x.waitForWindow(title::kNoMouse, 20000));
    ASSERT_TRUE(devsim->ctl({QStringLiteral("plug")}));
    EXPECT_TRUE(x.waitForWindowGone(title::kNoMouse, 10000));
    EXPECT_TRUE(waitForMainWindow());
}

TEST_F(KorvoTest, SecondCopyShowsTheFirstAndEnds)
{
    ASSERT_TRUE(startWithMouse());
    ChildProcess* second = nullptr;
    ASSERT_TRUE(startKorvo(&second));
    int exitCode = -1;
    // The second copy must end by itself with code 0 while the first keeps running.
    ASSERT_TRUE(second->waitForExit(20000, &exitCode));
    EXPECT_EQ(exitCode, 0) << second->describe().toStdString();
    EXPECT_TRUE(korvo->running());
    int mainWindows = 0;
    for (const XWindow& window : x.windows())
        mainWindows += window.viewable && window.title == title::kMain;
    EXPECT_EQ(mainWindows, 1);
}

TEST_F(KorvoTest, DefaultAsksThenRestoresTheDefaultProfilesAndAppliesThem)
{
    const QString image = sandbox.path(QStringLiteral("named.bin"));
    ASSERT_TRUE(encodeDefaultImage(QStringLiteral("Alpha,Bravo,Charlie,Delta"), image));
    // Latency 0 with an image whose names differ from the defaults, so the restore is visible in
    // the index.
    ASSERT_TRUE(startWithMouse({QStringLiteral("--latency-us"), QStringLiteral("0"), QStringLiteral("--image"), image}));
    // Precondition: the image's names were read in, so Bravo is tile 1's name before Default is
    // pressed.
    ASSERT_EQ(profileName(1).value_or(QString()), QStringLiteral("Bravo"));

    // No leaves everything as it was.
    ASSERT_TRUE(clickIn(title::kMain, place::kDefault));
    XWindow dialog;
    ASSERT_TRUE(x.waitForWindow(title::kDefaults, 10000, &dialog));
    EXPECT_EQ(dialog.geometry.size(), QSize(472, 234));
    // The dialog is centred on the main window, not on the screen.
    EXPECT_EQ(dialog.geometry.center(), main.geometry.center());
    ASSERT_TRUE(clickIn(title::kDefaults, place::kDefaultsNo));
    ASSERT_TRUE(x.waitForWindowGone(title::kDefaults, 10000));
    EXPECT_EQ(profileName(1).value_or(QString()), QStringLiteral("Bravo"));

    // Yes: the shipped profile file and names, written to the mouse.
    QFile working(sandbox.workingProfile());
    // Appending bytes makes the working profile differ from the shipped one, so the byte
    // comparison after Yes shows that the file was replaced.
    ASSERT_TRUE(working.open(QIODevice::Append));
    working.write("\xFF\xFE<damaged");
    working.close();
    ASSERT_TRUE(clickIn(title::kMain, place::kDefault));
    ASSERT_TRUE(x.waitForWindow(title::kDefaults, 10000));
    ASSERT_TRUE(clickIn(title::kDefaults, place::kDefaultsYes));
    ASSERT_TRUE(x.waitForWindowGone(title::kDefaults, 10000));
    ASSERT_TRUE(x.waitForWindow(title::kProgramming, 10000));
    // The programming dialog must appear and then close within kWriteMs, which bounds a whole
    // write.
    ASSERT_TRUE(x.waitForWindowGone(title::kProgramming, kWriteMs));

    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(profileName(k).value_or(QStringLiteral("(missing)")), QStringLiteral("Profile %1").arg(k));
    // Byte equality with the shipped file, not just a readable profile.
    EXPECT_TRUE(ReadFileBytes(sandbox.workingProfile()) == ReadFileBytes(DefaultProfileFile()))
        << "the working profile file is the shipped one";
    const QString written = sandbox.path(QStringLiteral("written.bin"));
    const QString expected = sandbox.path(QStringLiteral("expected.bin"));
    ASSERT_TRUE(devsim->saveImage(written));
    // The expected image carries the four default names, so equal bytes mean the mouse got both
    // the default profiles and those names.
    ASSERT_TRUE(encodeDefaultImage(QStringLiteral("Profile 0,Profile 1,Profile 2,Profile 3"), expected));
    EXPECT_TRUE(ReadFileBytes(written) == ReadFileBytes(expected)) << "the mouse holds the default profile set";
    EXPECT_TRUE(waitForCurrentTile(0));
}

TEST_F(KorvoTest, RenamingATileWritesTheNameToTheProfileIndex)
{
    ASSERT_TRUE(startWithMouse());
    // A right click (button 3) on the name label opens the editor, Ctrl+A selects the old name so
    // the typed text replaces it, and Return commits; each step returns its AssertionResult at
    // once on failure, so the first failing step is the one reported.
    auto rename = [&](int profile, const QString& text) {
        const QRect label = place::ProfileNameLabel(profile);
        if (auto clicked = clickIn(title::kMain, label.center(), 3); !clicked)
            return clicked;
        if (auto typed = x.key(QStringLiteral("ctrl+a")); !typed)
            return typed;
        if (auto typed = x.type(text); !typed)
            return typed;
        return x.key(QStringLiteral("Return"));
    };

    ASSERT_TRUE(rename(1, QStringLiteral("Sniper")));
    // WaitUntil polls the first lambda until it holds or 10 s pass; the second gives the current
    // name to print on a timeout.
    EXPECT_TRUE(WaitUntil(QStringLiteral("ProfileName1 to become Sniper"), 10000,
                          [&] { return profileName(1) == QStringLiteral("Sniper"); },
                          [&] { return profileName(1).value_or(QStringLiteral("(missing)")); }));
    // The index begins with the bytes FF FE, the UTF-16 little-endian byte order mark.
    EXPECT_EQ(ReadFileBytes(sandbox.profileIndex()).left(2), QByteArray("\xFF\xFE")) << "UTF-16 LE with its mark";

    // Names are unique: taking another tile's name changes nothing.
    ASSERT_TRUE(rename(2, QStringLiteral("Sniper")));
    ASSERT_TRUE(rename(3, QStringLiteral("Rifle")));
    // Tile 2 is checked only after tile 3's later rename has reached the index, so a wrongly
    // accepted rename of tile 2 would have had time to land.
    EXPECT_TRUE(WaitUntil(QStringLiteral("ProfileName3 to become Rifle"), 10000,
                          [&] { return profileName(3) == QStringLiteral("Rifle"); }));
    EXPECT_EQ(profileName(2).value_or(QString()), QStringLiteral("Profile 2"));
    EXPECT_EQ(profileName(1).value_or(QString()), QStringLiteral("Sniper"));
}

TEST_F(KorvoTest, FailedWriteShowsTheMessageClosesTheDialogAndReleasesTheGrab)
{
    ASSERT_TRUE(startWithMouse());
    // The probe is a 48 by 48 window at 4,4 that counts button presses; clicking its centre 28,28
    // later shows whether the pointer is still held by the programming dialog.
    const unsigned long probe = x.createClickProbe(QRect(4, 4, 48, 48));
    // The fault is set on the simulated mouse before Apply, so the write that Apply starts fails.
    ASSERT_TRUE(devsim->ctl({QStringLiteral("fault"), QStringLiteral("verify-sum")}));

    ASSERT_TRUE(clickIn(title::kMain, place::kApply));
    ASSERT_TRUE(x.waitForWindow(title::kProgramming, 10000));
    XWindow message;
    // The failure message box must show within the time of a whole write.
    ASSERT_TRUE(x.waitForWindow(title::kMessageBox, kWriteMs, &message));
    EXPECT_TRUE(x.waitForWindowGone(title::kProgramming, 10000));
    EXPECT_TRUE(WaitUntil(QStringLiteral("the pointer grab to be released"), 5000,
                          [&] { return !x.pointerGrabbedElsewhere(); }));
    x.click(QPoint(28, 28));
    // Exactly one press must reach the probe once the grab is released.
    EXPECT_EQ(x.takeProbePresses(probe), 1) << "clicks reach other windows again";

    // The message box takes Enter as OK; the program goes on.
    x.movePointer(message.geometry.center());
    // The pointer was placed over the message box before Return is sent; there is no window
    // manager to give it focus.
    ASSERT_TRUE(x.key(QStringLiteral("Return")));
    EXPECT_TRUE(x.waitForWindowGone(title::kMessageBox, 10000));
    EXPECT_TRUE(x.findViewable(title::kMain));
    EXPECT_TRUE(korvo->running());
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// A copy killed by SIGKILL has no chance to tidy up; the next start must still reach its main
// window instead of ending as a second copy does.
TEST_F(KorvoTest, CopyKilledOutrightLeavesNothingThatStopsTheNextStart)
{
    ASSERT_TRUE(startWithMouse());
    ::kill(static_cast<pid_t>(korvo->pid()), SIGKILL);
    int ignored = 0;
    // waitForExit reports false for a process ended by a signal, which is what is expected here;
    // the exit code is not used.
    EXPECT_FALSE(korvo->waitForExit(10000, &ignored)) << "a killed copy counts as crashed";
    // The killed copy's window must be gone from the server before the next copy starts.
    ASSERT_TRUE(x.waitForWindowGone(title::kMain, 10000));

    ChildProcess* next = nullptr;
    ASSERT_TRUE(startKorvo(&next));
    EXPECT_TRUE(waitForMainWindow()) << next->describe().toStdString();
    EXPECT_TRUE(next->running());
}

// A mouse that cannot be used at start: the user is told why, the reason
// goes to standard error, and the program ends with exit code 1.
struct StartFailure {
    // The text passed after --fault to the simulated mouse.
    const char* fault;
    // Text that must appear in the program's captured output.
    const char* reason;
};

// gtest prints a parameter by its fault text alone.
void PrintTo(const StartFailure& failure, std::ostream* out)
{
    *out << failure.fault;
}

class KorvoStartFailureTest : public KorvoTest, public ::testing::WithParamInterface<StartFailure> {};

TEST_P(KorvoStartFailureTest, ToldThenEndsWithCodeOne)
{
    // The fault is set at the simulated mouse's start, so the program meets it on its first read.
    ASSERT_TRUE(startDevsim({QStringLiteral("--latency-us"), QStringLiteral("0"), QStringLiteral("--fault"),
                             QLatin1String(GetParam().fault)}));
    ASSERT_TRUE(startKorvo());
    XWindow message;
    ASSERT_TRUE(x.waitForWindow(title::kMessageBox, 30000, &message));
    EXPECT_FALSE(x.findViewable(title::kMain));
    // The program must still be running while the message shows, so it does not end before the
    // user has read it.
    EXPECT_TRUE(korvo->running()) << "the program waits for the user to read the message";

    x.movePointer(message.geometry.center());
    ASSERT_TRUE(x.key(QStringLiteral("Return")));
    int exitCode = -1;
    ASSERT_TRUE(korvo->waitForExit(15000, &exitCode));
    // Code 1 sets a failed start apart from the no-mouse close, which ends with 0.
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(korvo->output().contains(QLatin1String(GetParam().reason))) << korvo->describe().toStdString();
}

// Case names go by index: 0 is NotReady and any other index is ReadFails.
INSTANTIATE_TEST_SUITE_P(Faults, KorvoStartFailureTest,
                         ::testing::Values(StartFailure{"ready=0", "does not answer"},
                                           StartFailure{"access=FE", "memory could not be read"}),
                         [](const auto& info) { return info.index == 0 ? std::string("NotReady") : std::string("ReadFails"); });

}  // namespace
}  // namespace e2e
