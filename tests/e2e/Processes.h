#pragma once
// Child processes of an end-to-end test: the program, the simulated mouse,
// a window manager. Each is stopped when its owner goes, and dies with the
// test process if that crashes; its output is kept for failure messages.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace e2e {

class ChildProcess {
public:
    explicit ChildProcess(QString label);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    ::testing::AssertionResult start(const QString& program, const QStringList& arguments,
                                     const QProcessEnvironment& environment);
    bool running() const;
    qint64 pid() const;
    // Standard output and error so far, interleaved.
    QString output();
    // The exit code once it ended on its own; a crash is reported as a failure.
    ::testing::AssertionResult waitForExit(int timeoutMs, int* exitCode);
    // SIGTERM, then SIGKILL when it does not end within `timeoutMs`.
    void stop(int timeoutMs = 5000);
    QString describe();

private:
    QString label_;
    std::unique_ptr<QProcess> process_;
    QString output_;
};

struct ToolResult {
    int exitCode = -1;
    QString output;
};

// Runs a short command to its end (at most `timeoutMs`).
ToolResult RunTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                   int timeoutMs = 30000);

// A named korvo-devsim, reachable through the environment's KORVO_SIM_DIR.
class DevSim {
public:
    DevSim(QString name, QProcessEnvironment environment);

    // Starts it and waits until it prints its device path.
    ::testing::AssertionResult start(const QStringList& arguments);
    // korvo-devsim ctl NAME ARGUMENTS...
    ::testing::AssertionResult ctl(const QStringList& arguments);
    ::testing::AssertionResult saveImage(const QString& path);
    void stop() { process_.stop(); }
    const QString& name() const { return name_; }
    QString devicePath() const { return QStringLiteral("sim:%1/0").arg(name_); }
    QString describe() { return process_.describe(); }

private:
    QString name_;
    QProcessEnvironment environment_;
    ChildProcess process_;
};

QString DevsimPath();
QString KorvoctlPath();
QString KorvoPath();  // empty when the program is not built
// The shipped English default profile file, as the build made it.
QString DefaultProfileFile();

}  // namespace e2e
