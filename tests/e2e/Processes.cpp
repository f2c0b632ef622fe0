/*
 * Starts and supervises the helper processes of an end-to-end test. ChildProcess wraps one
 * QProcess and keeps its merged output in output_ across reads, so start, waitForExit, stop and
 * describe can all show everything printed so far. RunTool runs a short command to its end and
 * returns its exit code and output. DevSim combines both: a ChildProcess for the long-running
 * simulator and RunTool for its ctl subcommands, all with one environment. Each child is given a
 * parent-death signal, so none outlives a crashed test.
 */
#include "Processes.h"

#include <QFile>

#include <sys/prctl.h>
#include <csignal>

#include "Wait.h"

namespace e2e {

namespace {

// Runs in the child between fork and exec, as the child process modifier; SIGKILL is then
// delivered to the child when its parent dies.
void dieWithParent()
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

}  // namespace

ChildProcess::ChildProcess(QString label) : label_(std::move(label)) {}

ChildProcess::~ChildProcess()
{
    stop();
}

::testing::AssertionResult ChildProcess::start(const QString& program, const QStringList& arguments,
                                               const QProcessEnvironment& environment)
{
    // Restarting ends any earlier process first and drops its output, so messages describe only
    // the new run.
    stop();
    output_.clear();
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->setProcessEnvironment(environment);
    process_->setChildProcessModifier(dieWithParent);
    process_->start(program, arguments);
    if (!process_->waitForStarted(10000))
        return ::testing::AssertionFailure() << label_.toStdString() << ": cannot start " << program.toStdString()
                                             << ": " << process_->errorString().toStdString();
    return ::testing::AssertionSuccess();
}

bool ChildProcess::running() const
{
    return process_ && process_->state() != QProcess::NotRunning;
}

qint64 ChildProcess::pid() const
{
    return process_ ? process_->processId() : 0;
}

QString ChildProcess::output()
{
    if (process_) {
        // A zero wait lets QProcess pull what is already in the pipe without blocking; readAll
        // consumes it, so it is appended to output_, which keeps everything since start.
        if (process_->state() == QProcess::Running)
            process_->waitForReadyRead(0);
        output_ += QString::fromUtf8(process_->readAll());
    }
    return output_;
}

::testing::AssertionResult ChildProcess::waitForExit(int timeoutMs, int* exitCode)
{
    if (!process_)
        return ::testing::AssertionFailure() << label_.toStdString() << " was never started";
    // Polls in 5 ms slices; the state check also ends the wait for a process that has already
    // finished.
    auto ended = WaitUntil(label_ + QStringLiteral(" to end"), timeoutMs,
                           [&] { return process_->waitForFinished(5) || process_->state() == QProcess::NotRunning; },
                           [&] { return describe(); });
    if (!ended)
        return ended;
    output();
    if (process_->exitStatus() != QProcess::NormalExit)
        return ::testing::AssertionFailure() << label_.toStdString() << " crashed\n" << describe().toStdString();
    if (exitCode)
        *exitCode = process_->exitCode();
    return ::testing::AssertionSuccess();
}

void ChildProcess::stop(int timeoutMs)
{
    // Nothing to do for a process never started or already ended; its output is then not refreshed
    // here.
    if (!running())
        return;
    process_->terminate();
    // A process that ignores SIGTERM gets SIGKILL with a second wait of the same length, so stop
    // can take up to twice timeoutMs.
    if (!process_->waitForFinished(timeoutMs)) {
        process_->kill();
        process_->waitForFinished(timeoutMs);
    }
    output();
}

QString ChildProcess::describe()
{
    QString state = QStringLiteral("running");
    if (process_ && process_->state() == QProcess::NotRunning)
        state = process_->exitStatus() == QProcess::NormalExit
                    ? QStringLiteral("exited with code %1").arg(process_->exitCode())
                    : QStringLiteral("crashed");
    if (running()) {
        // Where a process that does not answer is waiting.
        QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid()));
        if (wchan.open(QIODevice::ReadOnly))
            state += QStringLiteral(", waiting in %1").arg(QString::fromLatin1(wchan.readAll()));
    }
    // The last arg fills %3 and %4 in one pass, so text in the state or output that looks like %N
    // is not substituted again.
    return QStringLiteral("--- %1 (pid %2, %3), output:\n%4---").arg(label_).arg(pid()).arg(state, output());
}

ToolResult RunTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                   int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier(dieWithParent);
    process.start(program, arguments);
    ToolResult result;
    // If the tool cannot start, exitCode keeps its -1 and output holds the reason.
    if (!process.waitForStarted(10000)) {
        result.output = QStringLiteral("cannot start %1: %2").arg(program, process.errorString());
        return result;
    }
    // On timeout the tool is killed; the timeout note comes first and whatever it printed follows.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.output = QStringLiteral("%1 did not end within %2 ms\n").arg(program).arg(timeoutMs);
    }
    result.output += QString::fromUtf8(process.readAll());
    // exitCode stays -1 unless the tool exited on its own, so a crashed tool is never read as exit
    // code 0.
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

DevSim::DevSim(QString name, QProcessEnvironment environment)
    : name_(std::move(name)), environment_(std::move(environment)), process_(QStringLiteral("korvo-devsim ") + name_)
{
}

::testing::AssertionResult DevSim::start(const QStringList& arguments)
{
    auto started = process_.start(DevsimPath(), QStringList{QStringLiteral("--name"), name_} + arguments, environment_);
    if (!started)
        return started;
    // Ends when the device path, e.g. sim:left/0 for the name left, appears in the output, or as
    // soon as the process stops; the second case is turned into a failure below instead of waiting
    // the full ten seconds.
    auto printed = WaitUntil(QStringLiteral("korvo-devsim to print %1").arg(devicePath()), 10000,
                             [&] { return process_.output().contains(devicePath()) || !process_.running(); },
                             [&] { return process_.describe(); });
    if (printed && !process_.running())
        return ::testing::AssertionFailure() << "korvo-devsim ended at start\n" << process_.describe().toStdString();
    return printed;
}

::testing::AssertionResult DevSim::ctl(const QStringList& arguments)
{
    // Runs korvo-devsim ctl NAME and the arguments as a separate short-lived tool with the same
    // environment, so it reaches the same simulator; only exit code 0 counts as success.
    const ToolResult result = RunTool(DevsimPath(), QStringList{QStringLiteral("ctl"), name_} + arguments, environment_);
    if (result.exitCode == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "korvo-devsim ctl " << name_.toStdString() << " "
                                         << arguments.join(QLatin1Char(' ')).toStdString() << " exited with "
                                         << result.exitCode << ": " << result.output.toStdString();
}

::testing::AssertionResult DevSim::saveImage(const QString& path)
{
    return ctl({QStringLiteral("save-image"), path});
}

QString DevsimPath()
{
    return QStringLiteral(KORVO_DEVSIM_PATH);
}

QString KorvoctlPath()
{
    return QStringLiteral(KORVOCTL_PATH);
}

QString DefaultProfileFile()
{
    return QStringLiteral(KORVO_DEFAULT_POF);
}

QString KorvoPath()
{
#ifdef KORVO_PATH
    return QStringLiteral(KORVO_PATH);
#else
    return {};
#endif
}

}  // namespace e2e
