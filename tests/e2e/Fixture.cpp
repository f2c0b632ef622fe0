/*
 * Sets up and tears down each end-to-end test. SetUp checks the sandbox, removes this test's old
 * failure screenshot and starts the X server. Helpers and the simulated mouse started later all
 * get the environment layered from the sandbox and the server. On failure, TearDown saves a
 * screenshot and attaches diagnostics before stopAll shuts processes down in reverse of their
 * start. startDesktop returns only after waiting on X selections, a root property and a viewable
 * panel.
 */
#include "Fixture.h"

#include <QDir>
#include <QFile>

#include "Wait.h"

namespace e2e {

void E2eTest::SetUp()
{
    ASSERT_TRUE(sandbox.valid());
    // Without this removal, a screenshot from an earlier failed run of the same test would remain
    // even after the test passes.
    QFile::remove(screenshotPath(QStringLiteral("failures/") + testName()));
    // The server's log file sits in the sandbox, so diagnostics() can append it later.
    ASSERT_TRUE(x.start(sandbox.path(QStringLiteral("xvfb.log"))));
}

void E2eTest::TearDown()
{
    // The screenshot is taken before stopAll, while the server still shows the failed state.
    if (HasFailure()) {
        const QString shot = screenshotPath(QStringLiteral("failures/") + testName());
        x.saveScreenshot(shot);
        ADD_FAILURE() << "screenshot at failure: " << shot.toStdString() << "\n" << diagnostics().toStdString();
    }
    stopAll();
}

void E2eTest::stopAll()
{
    // The program and the mouse first, then the desktop, then the server.
    for (auto it = helpers.rbegin(); it != helpers.rend(); ++it)
        (*it)->stop();
    // devsim stays null in tests that never call startDevsim.
    if (devsim)
        devsim->stop();
    x.stop();
}

QProcessEnvironment E2eTest::environment() const
{
    // The environment is rebuilt on each call, so setLocale affects only processes started after
    // it.
    return x.environment(sandbox.environment(locale_));
}

QString E2eTest::testName() const
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The replace applies to the test's own name, so a parameterised name such as
    // AdvancedPage/English becomes AdvancedPage_English.
    return QString::fromLatin1(info->test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(info->name())
        .replace(QLatin1Char('/'), QLatin1Char('_'));
}

::testing::AssertionResult E2eTest::startDevsim(const QStringList& arguments)
{
    // A second call replaces the earlier DevSim object.
    devsim = std::make_unique<DevSim>(QStringLiteral("e2e"), environment());
    return devsim->start(arguments);
}

::testing::AssertionResult E2eTest::startHelper(const QString& label, const QString& program,
                                                const QStringList& arguments, ChildProcess** started)
{
    // The helper is stored before it starts, so even a failed start is still stopped and
    // described, and *started is set either way.
    helpers.push_back(std::make_unique<ChildProcess>(label));
    if (started)
        *started = helpers.back().get();
    return helpers.back()->start(program, arguments, environment());
}

::testing::AssertionResult E2eTest::startDesktop()
{
    auto wm = startHelper(QStringLiteral("openbox"), QStringLiteral("openbox"), {});
    if (!wm)
        return wm;
    // WM_S0 comes early in openbox's start; a client mapped before its theme
    // is loaded is at times never managed. The theme's root property marks
    // the end of that.
    auto managing = WaitUntil(QStringLiteral("openbox to own WM_S0 and load its theme"), 15000, [&] {
        return x.selectionOwned(QStringLiteral("WM_S0")) && x.rootHasProperty(QStringLiteral("_OB_THEME"));
    }, [&] { return diagnostics(); });
    if (!managing)
        return managing;
    // trayer runs as a dock at the top right, 24 pixels high, and only as wide as its icons
    // request.
    auto tray = startHelper(QStringLiteral("trayer"), QStringLiteral("trayer"),
                            {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                             QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                             QStringLiteral("--height"), QStringLiteral("24"), QStringLiteral("--SetDockType"),
                             QStringLiteral("true"), QStringLiteral("--transparent"), QStringLiteral("false")});
    if (!tray)
        return tray;
    auto hosting = WaitUntil(QStringLiteral("trayer to own _NET_SYSTEM_TRAY_S0"), 15000,
                             [&] { return x.selectionOwned(QStringLiteral("_NET_SYSTEM_TRAY_S0")); },
                             [&] { return diagnostics(); });
    if (!hosting)
        return hosting;
    // The panel shows once openbox manages windows, which is some time
    // after it took WM_S0.
    return WaitUntil(QStringLiteral("openbox to map the trayer panel"), 15000, [&] {
        // The panel is recognised by its exact class "trayer" and by being viewable, not merely
        // mapped.
        for (const XWindow& window : x.windows())
            if (window.viewable && window.windowClass == QStringLiteral("trayer"))
                return true;
        return false;
    }, [&] { return diagnostics(); });
}

ToolResult E2eTest::korvoctl(const QStringList& arguments) const
{
    // korvoctl gets the same environment as the helpers, so it sees the sandbox and the test's
    // display.
    return RunTool(KorvoctlPath(), arguments, environment());
}

QString E2eTest::screenshotPath(const QString& name)
{
    // KORVO_E2E_SCREENSHOTS is fixed at build time; `name` may contain subdirectories, as in
    // "failures/Suite.Test".
    return QStringLiteral(KORVO_E2E_SCREENSHOTS) + QLatin1Char('/') + name + QStringLiteral(".png");
}

QString E2eTest::diagnostics() const
{
    // The report lists the window tree, then each helper, then the simulator, then the Xvfb log
    // unless it is only whitespace.
    QString text = x.describeWindows();
    for (const auto& helper : helpers)
        text += helper->describe() + QLatin1Char('\n');
    if (devsim)
        text += devsim->describe() + QLatin1Char('\n');
    const QString log = x.log();
    if (!log.trimmed().isEmpty())
        text += QStringLiteral("--- Xvfb log:\n") + log;
    return text;
}

}  // namespace e2e
