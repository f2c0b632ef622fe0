// The tray form and the shell in process, against a simulated mouse: the
// start-up sequence, Apply and its order of commands, profiles reported by
// the mouse, renaming tiles, the default settings, unplug and plug, a failed
// write and a mouse that is not ready.
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <memory>

#include "app/Forms.h"
#include "app/MainMessages.h"
#include "app/MainUnit.h"
#include "device/DeviceLock.h"
#include "device/DeviceTestSupport.h"
#include "device/FORM_Loading.h"
#include "device/MacroDataLocation.h"
#include "device/MacroImage.h"
#include "dialogs/FORM_DefaultSettings.h"
#include "dialogs/FORM_NoMouse.h"
#include "dialogs/FORM_Programming.h"
#include "pages/Main_image_tabcontrol.h"
#include "pages/Main_imageform_main.h"
#include "settings/Getinifile.h"
#include "sim/SimDefaultImage.h"
#include "sim/SimFaults.h"
#include "sim/SimRegistry.h"
#include "support/TestSupport.h"

namespace {

// Runs `action` once `window` shows (a modal dialog blocks the caller).
void whenShown(const std::function<QWidget*()>& window, const std::function<void(QWidget*)>& action)
{
    // The timer is parented to qApp and polls every 10 ms. A modal dialog's exec() runs its own
    // event loop, so the timer still fires while the test body is blocked inside that dialog.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, window, action] {
        if (QWidget* shown = window(); shown && shown->isVisible()) {
            // The timer is stopped before the action runs, because the action may open a nested
            // loop of its own and must not run twice. deleteLater defers the deletion until the
            // lambda has returned.
            timer->deleteLater();
            timer->stop();
            action(shown);
        }
    });
    timer->start(10);
}

// Gives the first visible message box among the top-level widgets, or null. A null result keeps
// whenShown polling until a box appears.
QWidget* visibleMessageBox()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(window) && window->isVisible())
            return window;
    return nullptr;
}

class MainFormTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the simulated mouse goes before the sandbox it
    // was created inside.
    AppSandbox sandbox;
    std::unique_ptr<ScopedSimMouse> mouse;

    // The caller's image is always replaced by the default simulated image. The forms are created
    // only after the mouse exists, so the start-up sequence finds it.
    void start(SimMouseConfig config = {})
    {
        sandbox.start();
        config.image = DefaultSimImage();
        mouse = std::make_unique<ScopedSimMouse>(config);
        CreateForms();
    }

    void startAndWaitForWindow()
    {
        start();
        ASSERT_TRUE(ProcessEventsUntil([] { return MainForm->firstShowDone(); }));
    }

    // TearDown runs before the fixture's members are destroyed, so the forms are gone while the
    // mouse and sandbox still exist.
    void TearDown() override { DestroyForms(); }

    TMainImageTabControl& shell() const { return *MainForm->shell(); }

    // Applies from the current tab and waits for the write to end.
    void applyAndWait()
    {
        // The count is taken before the click, so a write from earlier in the test cannot satisfy
        // the wait. The wait needs a new write to have started and the programming dialog to be
        // closed again.
        const int before = MainForm->writesStarted();
        shell().bt_Apply->click();
        ASSERT_TRUE(ProcessEventsUntil(
            [&] { return MainForm->writesStarted() > before && !ProgrammingForm->isVisible(); }));
        // Delivers events posted as the write finished, before the test inspects the results.
        QCoreApplication::sendPostedEvents();
    }

    // Reduces the simulated mouse's log to the ordered list of command strings that the tests
    // compare against.
    QStringList commands() const { return CommandOrder((**mouse).log()); }
};

TEST_F(MainFormTest, StartReadsTheMouseBehindTheLoadingDialogAndShowsTheButtonTab)
{
    startAndWaitForWindow();
    EXPECT_TRUE(MainForm->isVisible());
    EXPECT_FALSE(LoadingForm->isVisible());
    EXPECT_TRUE(LoadingForm->readSucceeded);
    EXPECT_EQ(LoadingForm->progress(), 99);
    EXPECT_TRUE(QFile::exists(MacroDataFilePath()));
    EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("Korvo Software (simulated mouse)"));
    EXPECT_TRUE(shell().rb_Main->isChecked());
    EXPECT_TRUE(MainForm->buttonPage()->pageVisible());
    EXPECT_EQ(App().devicePath, mouse->path());
}

TEST_F(MainFormTest, ApplySignalsFirstWritesTheEncodedImageAndThenSetsTheActiveProfile)
{
    startAndWaitForWindow();
    (**mouse).ClearLog();
    // A profile switched on the mouse during the write waits for its end:
    // nothing may come between the write's own commands.
    whenShown([] { return ProgrammingForm; }, [this](QWidget*) { (**mouse).SwitchProfile(2); });
    // The switch registered above fires while the programming dialog is up, in the middle of the
    // write.
    applyAndWait();
    EXPECT_TRUE(MainForm->lastWriteSucceeded());
    EXPECT_EQ(ProgrammingForm->workersStarted(), 1);
    EXPECT_EQ((**mouse).memory(), *PackDeviceImage(MainForm->encoder));

    const QStringList order = commands();
    const QString text = order.join(' ');
    const QStringList write{QStringLiteral("02/0"), QStringLiteral("04/0"), QStringLiteral("05/0"),
                            QStringLiteral("06/0"), QStringLiteral("05/1")};
    // The expected layout is one entry starting with "82/", then exactly the five write entries,
    // then exactly two "80/1" entries. The switch's effect therefore shows only after the write
    // block.
    ASSERT_GE(order.size(), 7) << text.toStdString();
    EXPECT_TRUE(order.first().startsWith(QLatin1String("82/"))) << text.toStdString();
    EXPECT_EQ(order.mid(1, 5), write) << text.toStdString();
    EXPECT_EQ(order.mid(6), (QStringList{QStringLiteral("80/1"), QStringLiteral("80/1")})) << text.toStdString();
    // The profile switched on the mouse during the write becomes current once the write has ended.
    EXPECT_EQ(App().profileContent.currentProfile, 2);
}

TEST_F(MainFormTest, ApplyOutsideTheButtonAndAdvancedTabsDoesNothing)
{
    startAndWaitForWindow();
    // On the Library tab, Apply must neither start a write nor send any command.
    shell().rb_Library->click();
    QCoreApplication::sendPostedEvents();
    (**mouse).ClearLog();
    shell().bt_Apply->click();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(MainForm->writesStarted(), 0);
    EXPECT_TRUE(commands().isEmpty()) << commands().join(' ').toStdString();
}

TEST_F(MainFormTest, ProfilesReportedByTheMouseBecomeCurrentOnceAndOnlyInRange)
{
    startAndWaitForWindow();
    struct Case {
        uintptr_t reported;
        int current;
        bool commandSent;
    };
    // The cases run in order against shared state. A first report of 2 makes it current and sends
    // "80/1". A second report of 2 changes nothing and sends nothing. A report of 7 is refused, so
    // 2 stays current. A report of 0 switches back and sends again.
    const Case cases[] = {{2, 2, true}, {2, 2, false}, {7, 2, false}, {0, 0, true}};
    for (const Case& c : cases) {
        (**mouse).ClearLog();
        PostWindowMessage(MainForm, UM_DeviceProfile, c.reported);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(App().profileContent.currentProfile, c.current) << "reported " << c.reported;
        EXPECT_EQ(commands().contains(QStringLiteral("80/1")), c.commandSent) << "reported " << c.reported;
        for (int k = 0; k < kProfileCount; ++k) {
            // Only the current profile's name label is white; every other name label is grey
            // (127,127,127).
            const QColor expected = k == c.current ? QColor(Qt::white) : QColor(127, 127, 127);
            EXPECT_EQ(shell().lb_ProfileName[k]->palette().color(QPalette::WindowText), expected);
        }
    }
}

TEST_F(MainFormTest, RenamingFollowsTheRulesOfLengthUniquenessAndPlace)
{
    startAndWaitForWindow();
    struct Case {
        QLabel* label;
        QString typed;
        int profile;
        QString expected;
    };
    const QString forty(40, QLatin1Char('x'));
    // The cases run in order. "Sniper" is accepted for profile 2. The same name for profile 1 is
    // refused because profile 2 holds it, so the default stays. Forty x's are cut to 32. Text
    // typed after a press on a number label leaves profile 0's name unchanged. An empty name for
    // profile 0 is stored as empty.
    const Case cases[] = {
        {shell().lb_ProfileName[2], QStringLiteral("Sniper"), 2, QStringLiteral("Sniper")},
        {shell().lb_ProfileName[1], QStringLiteral("Sniper"), 1, QStringLiteral("Profile 1")},  // taken by 2
        {shell().lb_ProfileName[3], forty, 3, QString(32, QLatin1Char('x'))},
        {shell().lb_Profile[0], QStringLiteral("Number"), 0, QStringLiteral("Profile 0")},  // a number label
        {shell().lb_ProfileName[0], QString(), 0, QString()},
    };
    for (const Case& c : cases) {
        // A right-button press on a label must open the shared name editor, and a commit must hide
        // it again.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(c.label, &press);
        ASSERT_TRUE(shell().ed_ProfileName->isVisible());
        shell().ed_ProfileName->setText(c.typed);
        shell().CommitProfileName();
        EXPECT_FALSE(shell().ed_ProfileName->isVisible());
        EXPECT_EQ(App().profileNames[c.profile], c.expected) << c.typed.toStdString();
        // Each result is also checked in the index file, in the English section under key
        // ProfileName<n>.
        EXPECT_EQ(ReadIndexValue(QStringLiteral("English"), QStringLiteral("ProfileName%1").arg(c.profile), {}),
                  c.expected);
    }
}

TEST_F(MainFormTest, DefaultRestoresTheFilesSelectsProfileZeroSignalsAndWrites)
{
    startAndWaitForWindow();
    // Three changes are made for Default to undo: profile 1 renamed, the default set file
    // overwritten, and profile 3 made current.
    WriteIndexValue(QStringLiteral("English"), QStringLiteral("ProfileName1"), QStringLiteral("Aim"));
    const QString script = App().defaultProfileDir + QStringLiteral("DefaultScript.pof");
    WriteUtf16(script, QStringLiteral("damaged"));
    PostWindowMessage(MainForm, UM_DeviceProfile, 3);
    QCoreApplication::sendPostedEvents();
    (**mouse).ClearLog();

    whenShown([] { return DefaultSettingsForm; },
              [](QWidget*) { DefaultSettingsForm->findChild<QPushButton*>(QStringLiteral("bt_Yes"))->click(); });
    shell().bt_Default->click();
    // Exactly one write is expected, because nothing in this test wrote before the Default click.
    ASSERT_TRUE(ProcessEventsUntil([] { return MainForm->writesStarted() == 1 && !ProgrammingForm->isVisible(); }));

    EXPECT_EQ(App().profileContent.currentProfile, 0);
    EXPECT_EQ(App().profileNames[1], QStringLiteral("Profile 1"));
    EXPECT_EQ(ReadIndexValue(QStringLiteral("English"), QStringLiteral("ProfileImageName2"), {}),
              QStringLiteral("@@"));
    // The size check is how the test tells the restored set from the short damaged text written
    // above.
    EXPECT_GT(QFile(script).size(), 1000) << "the shipped profile set is back";
    const QStringList order = commands();
    ASSERT_GE(order.size(), 3) << order.join(' ').toStdString();
    // Unlike Apply, Default sends "80/1" first, then the "82/" entry, then the start of the write.
    EXPECT_EQ(order[0], QStringLiteral("80/1")) << order.join(' ').toStdString();
    EXPECT_TRUE(order[1].startsWith(QLatin1String("82/"))) << order.join(' ').toStdString();
    EXPECT_EQ(order[2], QStringLiteral("02/0")) << order.join(' ').toStdString();
    EXPECT_EQ((**mouse).memory(), *PackDeviceImage(MainForm->encoder));
}

TEST_F(MainFormTest, UnplugShowsTheNoMouseDialogAndPlugBringsTheWindowBack)
{
    startAndWaitForWindow();
    shell().rb_Support->click();
    QCoreApplication::sendPostedEvents();
    // The no-mouse dialog is modal: the plug happens from inside its loop.
    bool windowHiddenMeanwhile = false;
    bool pathClearedMeanwhile = false;
    whenShown([] { return NoMouseForm; }, [&](QWidget*) {
        windowHiddenMeanwhile = !MainForm->isVisible();
        pathClearedMeanwhile = App().devicePath.isEmpty();
        (**mouse).Plug();
    });
    (**mouse).Unplug();
    ASSERT_TRUE(ProcessEventsUntil([&] {
        // After the plug the window returns on the Main tab, even though Support was selected
        // before the unplug.
        return windowHiddenMeanwhile && !NoMouseForm->isVisible() && MainForm->isVisible()
               && shell().rb_Main->isChecked();
    }));
    EXPECT_TRUE(pathClearedMeanwhile);
    EXPECT_EQ(App().devicePath, mouse->path());

    // The new listener follows the mouse again.
    (**mouse).SwitchProfile(3);
    // A profile switch after the re-plug must still reach the form, which shows that events from
    // the re-plugged mouse are being followed.
    EXPECT_TRUE(ProcessEventsUntil([] { return App().profileContent.currentProfile == 3; }));
}

TEST_F(MainFormTest, AFailedWriteClosesTheDialogSaysSoAndStillSetsTheActiveProfile)
{
    startAndWaitForWindow();
    QString error;
    (**mouse).InjectFault(*ParseSimFault(QStringLiteral("verify-sum"), &error));
    (**mouse).ClearLog();
    QString shownText;
    // Accepting the box ends its modal loop, so applyAndWait can go on waiting for the write to
    // finish.
    whenShown(visibleMessageBox, [&shownText](QWidget* box) {
        shownText = static_cast<QMessageBox*>(box)->text();
        static_cast<QMessageBox*>(box)->accept();
    });
    applyAndWait();
    EXPECT_FALSE(MainForm->lastWriteSucceeded());
    EXPECT_FALSE(ProgrammingForm->isVisible());
    EXPECT_EQ(shownText, QStringLiteral("Insufficient Memory or Write Failure"));
    const QStringList order = commands();
    // The last "80/1" must come after the first "06/0", meaning the active profile is still set
    // after the failed write.
    EXPECT_GT(order.lastIndexOf(QStringLiteral("80/1")), order.indexOf(QStringLiteral("06/0")))
        << order.join(' ').toStdString();
}

TEST_F(MainFormTest, TheScanFindsASwitchWhoseReportWasLost)
{
    startAndWaitForWindow();
    MainForm->activateWindow();
    // The test waits for the window to become active before switching the profile. It then expects
    // the current profile to reach 2 even though the report of the switch is lost.
    ASSERT_TRUE(ProcessEventsUntil([] { return MainForm->isActiveWindow(); }));
    ASSERT_EQ(App().profileContent.currentProfile, 0);
    (**mouse).SwitchProfile(2, true);
    EXPECT_TRUE(ProcessEventsUntil([] { return App().profileContent.currentProfile == 2; }));
}

TEST_F(MainFormTest, AProfileChosenWhileTheMouseIsAskedStaysChosen)
{
    startAndWaitForWindow();
    MainForm->activateWindow();
    ASSERT_TRUE(ProcessEventsUntil([] { return MainForm->isActiveWindow(); }));
    (**mouse).ClearLog();
    // The query is on its way, and the mouse will answer profile 0.
    ASSERT_TRUE(ProcessEventsUntil([this] { return commands().contains(QStringLiteral("80/0")); }));
    shell().SelectProfile(1);
    // Waiting for the scan to end gives the earlier answer its chance to overwrite the choice
    // before the check.
    ASSERT_TRUE(ProcessEventsUntil([] { return !MainForm->scanInFlight(); }));
    EXPECT_EQ(App().profileContent.currentProfile, 1) << "the answer from before the choice undid it";
}

TEST_F(MainFormTest, ShortCommandsWaitForAnotherProgramsHoldOnTheMouse)
{
    startAndWaitForWindow();
    // Another program (korvoctl) holds the mouse's lock for a write.
    const int other = ::open(QFile::encodeName(DeviceLockFile(mouse->path())).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    (**mouse).ClearLog();
    shell().SelectProfile(2);
    // While the lock is held, the selection sends nothing.
    EXPECT_TRUE(commands().isEmpty()) << commands().join(' ').toStdString();

    ::close(other);
    shell().SelectProfile(3);
    // The log is not cleared in between, yet only one "80/1" appears after the unlock. The command
    // for profile 2 was therefore dropped, not sent late.
    EXPECT_EQ(commands(), QStringList{QStringLiteral("80/1")});
}

TEST_F(MainFormTest, AMouseThatIsNotReadyIsReportedBeforeTheProgramEnds)
{
    SimMouseConfig config;
    // The simulated mouse answers the ready check with 0.
    config.readyValue = 0;
    QString shownText;
    // The watcher is registered before start because the message box appears during start-up.
    whenShown(visibleMessageBox, [&shownText](QWidget* box) {
        shownText = static_cast<QMessageBox*>(box)->text();
        static_cast<QMessageBox*>(box)->accept();
    });
    start(config);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !shownText.isEmpty(); }));
    EXPECT_TRUE(shownText.contains(QLatin1String("does not answer"))) << shownText.toStdString();
    // The main window never finishes its first show after the failure.
    EXPECT_FALSE(MainForm->firstShowDone());
    EXPECT_FALSE(LoadingForm->isVisible());
}

}  // namespace
