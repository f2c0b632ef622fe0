// The harness on its own, before any program window: the simulated mouse
// and korvoctl in the sandbox, windows found by title, pixels, pointer and
// keyboard input, and a window manager with a tray host.
#include <QFile>

#include <gtest/gtest.h>

#include "Fixture.h"
#include "Wait.h"

namespace e2e {
namespace {

// Adds to E2eTest only an xmessage window whose title, place and exit code the tests depend on.
class Harness : public E2eTest {
protected:
    // xmessage: a plain X window with a title, a default button and a
    // known exit code.
    ::testing::AssertionResult showMessageWindow(const QString& title, ChildProcess** process)
    {
        // "Close:7" makes the button exit with code 7, and -default binds Return to it; the key
        // test relies on both, and +200+150 fixes the place it checks.
        return startHelper(QStringLiteral("xmessage"), QStringLiteral("xmessage"),
                           {QStringLiteral("-title"), title, QStringLiteral("-geometry"), QStringLiteral("+200+150"),
                            QStringLiteral("-buttons"), QStringLiteral("Close:7"), QStringLiteral("-default"),
                            QStringLiteral("Close"), QStringLiteral("A window of the harness")},
                           process);
    }
};

TEST_F(Harness, SimulatedMouseServesKorvoctlInTheSandbox)
{
    // The default arguments run the simulator with --latency-us 0.
    ASSERT_TRUE(startDevsim());
    ToolResult info = korvoctl({QStringLiteral("info")});
    ASSERT_EQ(info.exitCode, 0) << info.output.toStdString();
    // The info output must name the simulator's device path, which shows that korvoctl found the
    // simulated mouse.
    EXPECT_TRUE(info.output.contains(devsim->devicePath())) << info.output.toStdString();

    // What korvoctl reads is what the simulator says it holds.
    const QString read = sandbox.path(QStringLiteral("read.bin"));
    const QString saved = sandbox.path(QStringLiteral("saved.bin"));
    ASSERT_EQ(korvoctl({QStringLiteral("read"), QStringLiteral("-o"), read}).exitCode, 0);
    ASSERT_TRUE(devsim->saveImage(saved));
    EXPECT_EQ(ReadFileBytes(saved).size(), 73728);
    EXPECT_EQ(ReadFileBytes(read), ReadFileBytes(saved));

    // The simulator starts with the encoded default profile set.
    const QString encoded = sandbox.path(QStringLiteral("encoded.bin"));
    // Encoding the default profile with these four names must reproduce the simulator's starting
    // image byte for byte.
    ToolResult encode = korvoctl({QStringLiteral("encode"), DefaultProfileFile(), QStringLiteral("--names"),
                                  QStringLiteral("Profile 0,Profile 1,Profile 2,Profile 3"), QStringLiteral("-o"),
                                  encoded});
    ASSERT_EQ(encode.exitCode, 0) << encode.output.toStdString();
    EXPECT_EQ(ReadFileBytes(encoded), ReadFileBytes(saved));

    // The change goes through the simulator's control channel; the output is only checked for
    // containing a '2'.
    ASSERT_TRUE(devsim->ctl({QStringLiteral("switch-profile"), QStringLiteral("2")}));
    ToolResult profile = korvoctl({QStringLiteral("profile")});
    EXPECT_TRUE(profile.output.contains(QLatin1Char('2'))) << profile.output.toStdString();

    ASSERT_TRUE(devsim->ctl({QStringLiteral("unplug")}));
    // korvoctl reports no mouse with exit code 3.
    EXPECT_EQ(korvoctl({QStringLiteral("devices")}).exitCode, 3) << "no mouse while unplugged";
    ASSERT_TRUE(devsim->ctl({QStringLiteral("plug")}));
    EXPECT_EQ(korvoctl({QStringLiteral("devices")}).exitCode, 0);

    // ctl must return false for an unknown command, not ignore it.
    EXPECT_FALSE(devsim->ctl({QStringLiteral("no-such-command")})) << "a bad control command is reported";
}

TEST_F(Harness, WindowIsFoundByTitleSeenOnScreenAndTakesKeys)
{
    const QString title = QStringLiteral("Harness window");
    // With no window yet, this 200 ms wait checks that a timeout returns false.
    EXPECT_FALSE(x.waitForWindow(title, 200)) << "a wait for a missing window ends with a failure";

    ChildProcess* message = nullptr;
    ASSERT_TRUE(showMessageWindow(title, &message));
    XWindow window;
    ASSERT_TRUE(x.waitForWindow(title, 15000, &window));
    // Placed at +200+150 with a one-pixel border, the client area starts at 201,151.
    EXPECT_EQ(window.geometry.topLeft(), QPoint(201, 151)) << "inside its one-pixel border";
    EXPECT_EQ(window.windowClass, QStringLiteral("Xmessage"));

    // The window covers the root's colour where it lies, and only there.
    ASSERT_TRUE(WaitUntil(QStringLiteral("the window to be drawn"), 5000, [&] {
        // Mapping comes before drawing, so the pixel is polled until it differs from the root
        // colour.
        return x.pixel(window.geometry.center()) != XServer::kRootColour;
    }));
    // Five pixels up and left of the corner lies outside both the window and its border.
    EXPECT_EQ(x.pixel(window.geometry.topLeft() - QPoint(5, 5)), XServer::kRootColour);
    const QImage shot = x.grab();
    // A full grab is the whole 1024x768 screen.
    EXPECT_EQ(shot.size(), QSize(1024, 768));
    EXPECT_EQ(shot.pixelColor(window.geometry.center()), x.pixel(window.geometry.center()));
    const QString path = screenshotPath(QStringLiteral("harness/") + testName());
    ASSERT_TRUE(x.saveScreenshot(path));
    EXPECT_TRUE(QFile::exists(path));

    // Keys go to the window under the pointer (no window manager).
    x.movePointer(window.geometry.center());
    // Return presses the default Close button, so xmessage should exit with code 7.
    ASSERT_TRUE(x.key(QStringLiteral("Return")));
    int exitCode = -1;
    ASSERT_TRUE(message->waitForExit(10000, &exitCode));
    EXPECT_EQ(exitCode, 7) << "the default button's value";
    // The window must also disappear from the server, not only the process.
    EXPECT_TRUE(x.waitForWindowGone(title, 5000));
}

TEST_F(Harness, ClicksReachTheWindowUnderThePointerUnlessTheyAreGrabbed)
{
    // The probe covers 10,10 to 50,50 and counts button presses on it.
    const unsigned long probe = x.createClickProbe(QRect(10, 10, 40, 40));
    // The two clicks at 30,30, with buttons 1 and 3, fall inside the probe; the click at 300,300
    // falls outside, so the count is 2.
    x.click(QPoint(30, 30));
    x.click(QPoint(30, 30), 3);
    x.click(QPoint(300, 300));
    EXPECT_EQ(x.takeProbePresses(probe), 2);
    // Taking the count resets it.
    EXPECT_EQ(x.takeProbePresses(probe), 0) << "presses are taken once";
    // None of these clicks leaves a pointer grab behind.
    EXPECT_FALSE(x.pointerGrabbedElsewhere());

    // xdotool's own grab-free click lands too.
    ASSERT_EQ(RunTool(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("20"), QStringLiteral("20"),
                       QStringLiteral("click"), QStringLiteral("1")},
                      environment())
                  .exitCode,
              0);
    // The xdotool click at 20,20 is inside the probe, so exactly one press is counted.
    EXPECT_EQ(x.takeProbePresses(probe), 1);
}

TEST_F(Harness, WindowManagerFramesWindowsAndTheirTitleBarsDrag)
{
    ASSERT_TRUE(startDesktop());
    const QString title = QStringLiteral("Harness window");
    ASSERT_TRUE(showMessageWindow(title, nullptr));
    ASSERT_TRUE(x.waitForWindow(title, 15000));
    // Once framed, the client sits below the frame's title bar.
    std::optional<XWindow> window;
    ASSERT_TRUE(WaitUntil(QStringLiteral("openbox to put a frame with a title bar around it"), 10000, [&] {
        window = x.findViewable(title);
        // The window counts as framed once its top-level differs from the client and the client
        // starts more than 8 pixels below the frame's top, below a title bar.
        return window && window->topLevel != window->id && window->geometry.top() > window->frame.top() + 8;
    }, [&] { return x.describeWindows(); }));

    // Half the frame's width across and 8 pixels down lands on the title bar.
    const QPoint bar = window->frame.topLeft() + QPoint(window->frame.width() / 2, 8);
    EXPECT_TRUE(x.dragWindow(title, bar, bar + QPoint(120, 90)));

    bool trayShown = false;
    // The class is compared case-insensitively here, unlike the exact match in startDesktop.
    for (const XWindow& w : x.windows())
        trayShown = trayShown || (w.viewable && w.windowClass.contains(QStringLiteral("trayer"), Qt::CaseInsensitive));
    EXPECT_TRUE(trayShown) << x.describeWindows().toStdString();
}

}  // namespace
}  // namespace e2e
