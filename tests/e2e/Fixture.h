#pragma once
// The base of every end-to-end test: its own X server and sandbox, the
// simulated mouse, the program, optionally a window manager and tray host.
// Everything is stopped after the test, failed or not; a failed test leaves
// a screenshot and the output of every process in its message.
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Printers.h"
#include "Processes.h"
#include "Sandbox.h"
#include "XServer.h"

namespace e2e {

class E2eTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The environment of every process the test starts.
    QProcessEnvironment environment() const;
    void setLocale(const QString& locale) { locale_ = locale; }

    // A korvo-devsim named after the test; `arguments` as on its command line.
    ::testing::AssertionResult startDevsim(const QStringList& arguments = {QStringLiteral("--latency-us"),
                                                                           QStringLiteral("0")});
    // Starts a program on the test's display and keeps it until the end.
    ::testing::AssertionResult startHelper(const QString& label, const QString& program, const QStringList& arguments,
                                           ChildProcess** started = nullptr);
    // openbox and trayer, waited for until they own their selections.
    ::testing::AssertionResult startDesktop();
    ToolResult korvoctl(const QStringList& arguments) const;

    // <build>/screenshots/<name>.png
    static QString screenshotPath(const QString& name);
    QString diagnostics() const;
    QString testName() const;

    Sandbox sandbox;
    XServer x;
    std::unique_ptr<DevSim> devsim;
    std::vector<std::unique_ptr<ChildProcess>> helpers;

private:
    void stopAll();
    QString locale_ = QStringLiteral("C.UTF-8");
};

}  // namespace e2e
