// The program as users run it: under a window manager (openbox) with a tray
// host (trayer) on the test's X server.
#include <QFile>

#include <gtest/gtest.h>

#include "KorvoFixture.h"
#include "Wait.h"

namespace e2e {
namespace {

// Each test here starts only after startDesktop() has succeeded on top of the base fixture's
// setup, so every story runs with the window manager and tray host already on the X server.
class KorvoDesktopTest : public KorvoTest {
protected:
    void SetUp() override
    {
        KorvoTest::SetUp();
        // An ASSERT in the base SetUp returns only from that function, so the failure is checked
        // here; otherwise the desktop would be started over a broken sandbox.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(startDesktop());
    }

    // The program's icon embedded in the tray host's window.
    std::optional<XWindow> trayIcon() const
    {
        // One snapshot serves both loops, so the host and the icon come from the same listing. The
        // first trayer-class window that shares its top-level with a matching icon wins. The
        // result is nullopt both when no tray host exists and when the host holds no icon.
        const QList<XWindow> all = x.windows();
        for (const XWindow& host : all) {
            if (!host.windowClass.contains(QStringLiteral("trayer"), Qt::CaseInsensitive))
                continue;
            // An icon is any viewable window under the host's top-level that has a class, is not
            // of trayer's class itself and has a non-empty rectangle. This check keeps out the
            // host's own windows and unmapped placeholders.
            for (const XWindow& icon : all)
                if (icon.topLevel == host.topLevel && icon.viewable && !icon.windowClass.isEmpty()
                    && !icon.windowClass.contains(QStringLiteral("trayer"), Qt::CaseInsensitive)
                    && !icon.geometry.isEmpty())
                    return icon;
        }
        return std::nullopt;
    }

    ::testing::AssertionResult waitForTrayIcon(XWindow* icon)
    {
        // Kept outside the predicate so the last poll's result can be handed back once the wait
        // ends.
        std::optional<XWindow> found;
        // The panel grows to take the icon in; until it has, the icon is
        // not where it ends up.
        auto shown = WaitUntil(QStringLiteral("the program's icon inside the tray's panel"), 10000, [&] {
            found = trayIcon();
            // The wait holds only once the icon's rectangle lies wholly inside its frame. A click
            // at geometry.center() then lands on the settled icon, not on where it was drawn
            // before the panel grew.
            return found && found->frame.contains(found->geometry);
        }, [&] { return x.describeWindows(); });
        // On timeout `icon` is left untouched, and the failure carries the window listing from
        // describeWindows.
        if (shown)
            *icon = *found;
        return shown;
    }
};

TEST_F(KorvoDesktopTest, ApplyWritesTheWorkingProfileWhileTheProgrammingDialogSwallowsClicks)
{
    checkApplyStory();
}

TEST_F(KorvoDesktopTest, CloseHidesToTheTrayAndTheIconOrASecondCopyBringsTheWindowBack)
{
    ASSERT_TRUE(startWithMouse());
    // Checked before the close: the icon must come from hiding the window, not from startup.
    EXPECT_FALSE(trayIcon()) << "no tray icon while the window shows";

    ASSERT_TRUE(clickIn(title::kMain, place::kClose));
    // The window must be gone before the tray is polled, or the check would race the hide.
    ASSERT_TRUE(x.waitForWindowGone(title::kMain, 10000));
    XWindow icon;
    ASSERT_TRUE(waitForTrayIcon(&icon));
    x.doubleClick(icon.geometry.center());
    ASSERT_TRUE(waitForMainWindow(10000));
    // Showing the window again must also take the icon out of the tray.
    EXPECT_TRUE(WaitUntil(QStringLiteral("the tray icon to go"), 10000, [&] { return !trayIcon(); }));

    ASSERT_TRUE(clickIn(title::kMain, place::kClose));
    ASSERT_TRUE(x.waitForWindowGone(title::kMain, 10000));
    // korvo already points at the first copy, so startKorvo leaves that field alone and hands the
    // second process back only through this pointer.
    ChildProcess* second = nullptr;
    ASSERT_TRUE(startKorvo(&second));
    int exitCode = -1;
    // The second copy must end by itself with code 0. The first copy's main window then shows,
    // which proves the second handed over instead of running on.
    ASSERT_TRUE(second->waitForExit(20000, &exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(waitForMainWindow(10000)) << "the second copy shows the first";
}

TEST_F(KorvoDesktopTest, TrayStartWaitsBehindTheIconUntilItIsDoubleClicked)
{
    ASSERT_TRUE(startDevsim());
    // With --tray the program starts hidden: the icon appears, but no main window does until the
    // icon is double-clicked.
    ASSERT_TRUE(startKorvo(nullptr, {QStringLiteral("--tray")}));
    XWindow icon;
    ASSERT_TRUE(waitForTrayIcon(&icon));
    EXPECT_FALSE(x.findViewable(title::kMain)) << x.describeWindows().toStdString();
    x.doubleClick(icon.geometry.center());
    ASSERT_TRUE(waitForMainWindow(10000));
    EXPECT_TRUE(WaitUntil(QStringLiteral("the tray icon to go"), 10000, [&] { return !trayIcon(); }));
}

TEST_F(KorvoDesktopTest, ExitInTheTrayMenuEndsTheProgramCleanly)
{
    ASSERT_TRUE(startWithMouse());
    ASSERT_TRUE(clickIn(title::kMain, place::kClose));
    XWindow icon;
    ASSERT_TRUE(waitForTrayIcon(&icon));
    // The dump file exists while the program runs; its removal after Exit is checked at the end.
    ASSERT_TRUE(QFile::exists(programFolder() + QStringLiteral("/MacroData.txt")));

    // The menu: "Config Mouse", then "Exit", in a pop-up of the program's own.
    x.click(icon.geometry.center(), 3);
    std::optional<XWindow> menu;
    ASSERT_TRUE(WaitUntil(QStringLiteral("the tray menu"), 10000, [&] {
        // The menu is told apart from the icon because it is override-redirect, has the icon's
        // class but another top-level, and is taller than 20 pixels.
        for (const XWindow& window : x.windows())
            // A pop-up of its own on the root, not the icon inside the panel.
            if (window.viewable && window.overrideRedirect && window.windowClass == icon.windowClass
                && window.topLevel != icon.topLevel && window.geometry.height() > 20) {
                menu = window;
                return true;
            }
        return false;
    }, [&] { return x.describeWindows(); }));
    // A quarter of the height up from the bottom row falls in the lower half, on the second of the
    // two items. For a menu at y 100 that is 60 high, bottom() is 159 and the point is 159 - 15 =
    // 144.
    const QPoint exitItem(menu->geometry.center().x(), menu->geometry.bottom() - menu->geometry.height() / 4);
    // The menu can be mapped before it is painted. The click waits until the item's pixel no
    // longer shows the root colour.
    ASSERT_TRUE(WaitUntil(QStringLiteral("the tray menu to be drawn"), 10000,
                          [&] { return x.pixel(exitItem) != XServer::kRootColour; }));
    // Chosen with the pointer, as users do: the menu holds the pointer, not
    // always the keyboard.
    x.saveScreenshot(screenshotPath(QStringLiteral("desktop/tray-menu")));
    x.click(exitItem);
    int exitCode = -1;
    // Exit must end the first process within 15 seconds. On timeout, the window listing is printed
    // to show what was left.
    ASSERT_TRUE(korvo->waitForExit(15000, &exitCode)) << x.describeWindows().toStdString();
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(QFile::exists(programFolder() + QStringLiteral("/MacroData.txt"))) << "the dump goes with the program";
}

TEST_F(KorvoDesktopTest, WindowKeepsItsShapeAndALeftDragOnTheTabBarMovesIt)
{
    ASSERT_TRUE(startWithMouse());
    ASSERT_TRUE(waitForCurrentTile(0));
    // Both pixels show the root colour only if the window is shaped and has no frame.
    EXPECT_EQ(x.pixel(main.geometry.topLeft()), XServer::kRootColour) << "the rounded corner is cut away";
    EXPECT_EQ(x.pixel(main.geometry.topLeft() + QPoint(400, -3)), XServer::kRootColour) << "no title bar";
    EXPECT_NE(x.pixel(at(QPoint(400, 300))), XServer::kRootColour);

    const QPoint start = main.geometry.topLeft();
    // A right-button drag by (90, 50) comes first. The left drag then moves by (-60, -40), so the
    // end position equals start + (-60, -40) only if the right drag moved nothing; otherwise it
    // would be off by (90, 50).
    x.drag(at(place::kTabBarBackground), at(place::kTabBarBackground) + QPoint(90, 50), 3);
    EXPECT_TRUE(x.dragWindow(title::kMain, at(place::kTabBarBackground),
                             at(place::kTabBarBackground) + QPoint(-60, -40)));
    // waitForMainWindow refreshes `main`, so the geometry checked below is the one after the
    // drags.
    ASSERT_TRUE(waitForMainWindow(1000));
    EXPECT_EQ(main.geometry.topLeft(), start + QPoint(-60, -40)) << "the right-button drag moved nothing";
    EXPECT_EQ(x.pixel(main.geometry.topLeft()), XServer::kRootColour) << "the shape moves with the window";
}

TEST_F(KorvoDesktopTest, NoMouseDialogAndTheReturningWindowComeToTheFront)
{
    ASSERT_TRUE(startWithMouse());
    // Another program's window in front of ours, with the focus.
    const QString coverTitle = QStringLiteral("Another program");
    // The covering window is large enough to sit over ours at its position, so stacking order
    // decides what the user sees.
    ASSERT_TRUE(startHelper(QStringLiteral("xmessage"), QStringLiteral("xmessage"),
                            {QStringLiteral("-title"), coverTitle, QStringLiteral("-geometry"),
                             QStringLiteral("1000x700+10+40"), QStringLiteral("in front")}));
    XWindow cover;
    ASSERT_TRUE(x.waitForWindow(coverTitle, 10000, &cover));
    // Clicking the cover gives it the focus and raises it; the wait confirms it is above ours
    // before the mouse is unplugged.
    x.click(cover.geometry.center());
    ASSERT_TRUE(WaitUntil(QStringLiteral("the other program's window above ours"), 10000,
                          [&] { return x.stackedAbove(coverTitle, title::kMain); }));

    // The simulated mouse is unplugged, and the program reacts by showing the no-mouse dialog.
    ASSERT_TRUE(devsim->ctl({QStringLiteral("unplug")}));
    ASSERT_TRUE(x.waitForWindow(title::kNoMouse, 10000));
    EXPECT_TRUE(WaitUntil(QStringLiteral("the no-mouse dialog above the other program's window"), 10000,
                          [&] { return x.stackedAbove(title::kNoMouse, coverTitle); },
                          [&] { return x.describeWindows(); }));
    // And the user sees it: the dialog's middle is not the other window's.
    const auto dialog = x.findViewable(title::kNoMouse);
    ASSERT_TRUE(dialog);
    // A pixel well inside the cover is compared with the dialog's centre. If the cover were still
    // on top at that point, the two would match.
    EXPECT_NE(x.pixel(dialog->geometry.center()), x.pixel(cover.geometry.topLeft() + QPoint(100, 100)));
    x.saveScreenshot(screenshotPath(QStringLiteral("desktop/no-mouse-in-front")));

    // The mouse back: the main window returns in front as well.
    ASSERT_TRUE(devsim->ctl({QStringLiteral("plug")}));
    ASSERT_TRUE(x.waitForWindowGone(title::kNoMouse, 10000));
    ASSERT_TRUE(waitForMainWindow(10000));
    EXPECT_TRUE(WaitUntil(QStringLiteral("the main window above the other program's window"), 10000,
                          [&] { return x.stackedAbove(title::kMain, coverTitle); },
                          [&] { return x.describeWindows(); }));
}

}  // namespace
}  // namespace e2e
