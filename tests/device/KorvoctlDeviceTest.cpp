// korvoctl's device commands against korvo-devsim, both run as a user runs
// them. The programs see simulated mice only (KORVO_SIM_ONLY), in a runtime
// folder of this test's own.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "device/DeviceTestSupport.h"
#include "device/MacroDump.h"
#include "device/HidTransports.h"
#include "settings/Resources.h"
#include "sim/SimPaths.h"
#include "support/TestSupport.h"

#include <signal.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class KorvoctlDeviceTest : public ::testing::Test {
protected:
    KorvoctlDeviceTest()
    {
        environment.insert(QLatin1String(kSimFolderVariable), dir.filePath(QStringLiteral("run")));
        environment.insert(QLatin1String(kSimOnlyVariable), QStringLiteral("1"));
        // Backups, the write marker and the locks of this test's own.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
        QDir().mkpath(dir.filePath(QStringLiteral("runtime")));
        devsim.setProcessEnvironment(environment);
    }
    ~KorvoctlDeviceTest() override
    {
        devsim.terminate();
        devsim.waitForFinished(5000);
    }

    // Starts the simulator and waits for its path line.
    QString startMouse()
    {
        devsim.start(QStringLiteral(KORVO_DEVSIM_PATH), {QStringLiteral("--name"), QStringLiteral("t"),
                                                         QStringLiteral("--latency-us"), QStringLiteral("0")});
        if (!devsim.waitForReadyRead(10000))
            return {};
        return QString::fromLocal8Bit(devsim.readLine()).trimmed();
    }
    ToolRun run(const char* program, const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QLatin1String(program), arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(QLatin1Char(' ')).toStdString();
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }
    ToolRun korvoctl(const QStringList& arguments) const { return run(KORVOCTL_PATH, arguments); }
    ToolRun control(const QStringList& arguments) const
    {
        return run(KORVO_DEVSIM_PATH, QStringList{QStringLiteral("ctl"), QStringLiteral("t")} + arguments);
    }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QString markerFile() const { return path("data/Korvo/write-in-progress"); }
    // Starts korvoctl without waiting for it.
    void startKorvoctl(QProcess& process, const QStringList& arguments) const
    {
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KORVOCTL_PATH), arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    // Waits until the write of `process` has placed its marker: the erase is next.
    static bool waitForMarker(const QString& marker, QProcess& process)
    {
        const QDeadlineTimer deadline(20000);
        while (!QFile::exists(marker) && !deadline.hasExpired() && process.state() == QProcess::Running)
            process.waitForFinished(5);
        return QFile::exists(marker);
    }
    QByteArray mouseMemory() const
    {
        const QString saved = path("mouse.bin");
        QFile::remove(saved);
        EXPECT_EQ(control({QStringLiteral("save-image"), saved}).exitCode, 0);
        return ReadBytes(saved);
    }
    void expectNoViolations() const { EXPECT_EQ(control({QStringLiteral("violations")}).out, QStringLiteral("no violations\n")); }

    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QProcess devsim;
};

TEST_F(KorvoctlDeviceTest, EveryDeviceCommandHasItsHelp)
{
    const ToolRun overview = korvoctl({QStringLiteral("--help")});
    for (const char* command : {"devices", "info", "profile", "read", "write", "apply", "restore", "backups", "watch"}) {
        EXPECT_TRUE(overview.out.contains(QLatin1String(command))) << command;
        const ToolRun help = korvoctl({QLatin1String(command), QStringLiteral("--help")});
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: korvoctl ") + QLatin1String(command))) << command;
    }
    EXPECT_TRUE(overview.out.contains(QLatin1String("3 no mouse found")));
}

TEST_F(KorvoctlDeviceTest, ApplyThenReadGivesBackTheEncodedImage)
{
    ASSERT_EQ(startMouse(), QStringLiteral("sim:t/0"));
    const ToolRun devices = korvoctl({QStringLiteral("devices")});
    EXPECT_EQ(devices.exitCode, 0);
    EXPECT_EQ(devices.out, QStringLiteral("sim:t/0  3A5C:0042 usage page 01 usage 06\n"));
    const ToolRun info = korvoctl({QStringLiteral("info")});
    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(QLatin1String("firmware: 0.1.0 (0108)\nready: 1\nprofile: 0\n")))
        << info.out.toStdString();

    ASSERT_TRUE(WriteResourceToFile(QStringLiteral("DefaultScript_English"), path("default.pof")));
    const QStringList names{QStringLiteral("--names"), QStringLiteral("Work,Play,Draw,Fly")};
    ASSERT_EQ(
        korvoctl(QStringList{QStringLiteral("encode"), path("default.pof"), QStringLiteral("-o"), path("encoded.bin")}
                 + names)
            .exitCode,
        0);
    const ToolRun apply =
        korvoctl(QStringList{QStringLiteral("apply"), path("default.pof"), QStringLiteral("--stats")} + names);
    ASSERT_EQ(apply.exitCode, 0) << apply.err.toStdString();
    const QString statsLine = apply.out.trimmed().section(QLatin1Char('\n'), -1);
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral(
                "^elapsed_ms=[0-9.]+ exchanges=3470 exchange_ms=[0-9.]+ waits_ms=3004.0 overhead_ms=-?[0-9.]+$"))
            .match(statsLine)
            .hasMatch())
        << statsLine.toStdString();

    const ToolRun read = korvoctl(
        {QStringLiteral("read"), QStringLiteral("-o"), path("back.bin"), QStringLiteral("--dump"), path("back.txt")});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    const QByteArray encoded = ReadBytes(path("encoded.bin"));
    EXPECT_EQ(ReadBytes(path("back.bin")), encoded);
    EXPECT_EQ(ReadBytes(path("back.txt")), DumpText(encoded));

    // The mouse keeps it: a fresh read through save-image agrees.
    EXPECT_EQ(control({QStringLiteral("save-image"), path("saved.bin")}).exitCode, 0);
    EXPECT_EQ(ReadBytes(path("saved.bin")), encoded);
}

TEST_F(KorvoctlDeviceTest, CtrlCDuringAWriteLetsItFinishAndASecondStopsItForARestore)
{
    ASSERT_FALSE(startMouse().isEmpty());
    const QByteArray before = mouseMemory();
    WriteBytes(path("first.bin"), PatternImage(21));
    WriteBytes(path("second.bin"), PatternImage(22));

    // One Ctrl+C: the write goes on, and the mouse holds the whole image.
    QProcess once;
    startKorvoctl(once, {QStringLiteral("write"), path("first.bin")});
    ASSERT_TRUE(waitForMarker(markerFile(), once));
    ::kill(static_cast<pid_t>(once.processId()), SIGINT);
    ASSERT_TRUE(once.waitForFinished(60000));
    const QString onceErr = QString::fromUtf8(once.readAllStandardError());
    EXPECT_EQ(once.exitCode(), 0) << onceErr.toStdString();
    EXPECT_TRUE(onceErr.contains(QLatin1String("the write goes on to its end"))) << onceErr.toStdString();
    EXPECT_EQ(mouseMemory(), PatternImage(21));
    EXPECT_FALSE(QFile::exists(markerFile())) << "the marker goes with the verified end";

    // Two: the write stops, the message names the backup, and restore brings
    // back what the mouse held before, byte for byte.
    QProcess twice;
    startKorvoctl(twice, {QStringLiteral("write"), path("second.bin")});
    ASSERT_TRUE(waitForMarker(markerFile(), twice));
    ::kill(static_cast<pid_t>(twice.processId()), SIGINT);
    QString twiceErr;
    const QDeadlineTimer deadline(20000);
    while (!twiceErr.contains(QLatin1String("again to stop it")) && !deadline.hasExpired()
           && twice.state() == QProcess::Running) {
        twice.waitForReadyRead(50);
        twiceErr += QString::fromUtf8(twice.readAllStandardError());
    }
    ::kill(static_cast<pid_t>(twice.processId()), SIGINT);
    ASSERT_TRUE(twice.waitForFinished(60000));
    twiceErr += QString::fromUtf8(twice.readAllStandardError());
    EXPECT_EQ(twice.exitCode(), 1) << twiceErr.toStdString();
    const QStringList backups = korvoctl({QStringLiteral("backups")}).out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(backups.size(), 2);
    EXPECT_TRUE(backups[0].endsWith(QLatin1String("(before the write that was cut off)")));
    const QString backup = backups[0].section(QLatin1Char(' '), 0, 0);
    EXPECT_TRUE(twiceErr.contains(QStringLiteral("the write was stopped on request"))) << twiceErr.toStdString();
    EXPECT_TRUE(twiceErr.contains(backup)) << twiceErr.toStdString();
    EXPECT_NE(mouseMemory(), PatternImage(21)) << "the mouse is half written";

    const ToolRun restored = korvoctl({QStringLiteral("restore")});
    EXPECT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    EXPECT_TRUE(restored.err.contains(QLatin1String("notice: the last write to the mouse was cut off")));
    EXPECT_EQ(mouseMemory(), PatternImage(21));
    EXPECT_FALSE(QFile::exists(markerFile()));
    EXPECT_NE(before, PatternImage(21));
    expectNoViolations();
}

TEST_F(KorvoctlDeviceTest, ASecondWriterWaitsOrIsToldWhoHoldsTheMouse)
{
    ASSERT_FALSE(startMouse().isEmpty());
    WriteBytes(path("a.bin"), PatternImage(31));
    WriteBytes(path("b.bin"), PatternImage(32));
    WriteBytes(path("c.bin"), PatternImage(33));

    QProcess first;
    startKorvoctl(first, {QStringLiteral("write"), path("a.bin")});
    ASSERT_TRUE(waitForMarker(markerFile(), first));
    // Not willing to wait: refused, with the holder named.
    const ToolRun refused = korvoctl({QStringLiteral("write"), path("b.bin"), QStringLiteral("--wait"), QStringLiteral("0")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("korvoctl (process %1) is using the mouse").arg(first.processId())))
        << refused.err.toStdString();
    // Willing to wait: it writes after the first.
    QProcess third;
    startKorvoctl(third, {QStringLiteral("write"), path("c.bin"), QStringLiteral("--wait"), QStringLiteral("60")});
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    ASSERT_TRUE(third.waitForFinished(60000));
    EXPECT_EQ(third.exitCode(), 0) << third.readAllStandardError().toStdString();
    // One image after the other, never a mix: the last is whole.
    EXPECT_EQ(mouseMemory(), PatternImage(33));
    expectNoViolations();
}

TEST_F(KorvoctlDeviceTest, WatchPrintsProfileSwitchesUntilTheMouseIsGone)
{
    ASSERT_FALSE(startMouse().isEmpty());
    QProcess watch;
    watch.setProcessEnvironment(environment);
    watch.start(QStringLiteral(KORVOCTL_PATH), {QStringLiteral("watch")});
    // A switch made before the listener reads is not reported, as on the mouse.
    QString printed;
    const QDeadlineTimer deadline(20000);
    while (!printed.contains(QLatin1String("profile 2")) && !deadline.hasExpired()) {
        control({QStringLiteral("switch-profile"), QStringLiteral("2")});
        watch.waitForReadyRead(100);
        printed += QString::fromUtf8(watch.readAllStandardOutput());
    }
    EXPECT_EQ(printed, QStringLiteral("profile 2\n"));
    control({QStringLiteral("switch-profile"), QStringLiteral("1")});
    control({QStringLiteral("unplug")});
    ASSERT_TRUE(watch.waitForFinished(10000));
    printed += QString::fromUtf8(watch.readAllStandardOutput());
    EXPECT_EQ(printed, QStringLiteral("profile 2\nprofile 1\n"));
    EXPECT_EQ(watch.exitCode(), 1);
    EXPECT_TRUE(watch.readAllStandardError().contains("the mouse is gone"));
}

TEST_F(KorvoctlDeviceTest, ExitCodesTellFailureBadInputAndNoMouse)
{
    WriteBytes(path("short.bin"), QByteArray(100, '\0'));
    QByteArray unsummed = PatternImage(9);
    unsummed[0] = static_cast<char>(unsummed[0] + 1);
    WriteBytes(path("unsummed.bin"), unsummed);
    WriteBytes(path("image.bin"), PatternImage(9));

    EXPECT_EQ(korvoctl({QStringLiteral("devices")}).exitCode, 3) << "no simulator yet";
    EXPECT_EQ(korvoctl({QStringLiteral("info")}).exitCode, 3);
    ASSERT_FALSE(startMouse().isEmpty());
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{QStringLiteral("write"), path("short.bin")}, 2, "an image has 73728 bytes"},
        {{QStringLiteral("write"), path("unsummed.bin")}, 2, "checksum"},
        {{QStringLiteral("profile"), QStringLiteral("7")}, 2, "0 to 3"},
        {{QStringLiteral("profile"), QStringLiteral("--dpi"), QStringLiteral("2")}, 2, "--dpi goes with"},
        {{QStringLiteral("read")}, 2, "-o is required"},
        {{QStringLiteral("info"), QStringLiteral("--device"), QStringLiteral("sim:other/0")},
         3,
         "no mouse at sim:other/0"},
        {{QStringLiteral("profile"), QStringLiteral("3"), QStringLiteral("--dpi"), QStringLiteral("1")}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ToolRun result = korvoctl(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.err.contains(QLatin1String(c.message))) << result.err.toStdString();
    }
    EXPECT_EQ(korvoctl({QStringLiteral("profile")}).out, QStringLiteral("3\n"));

    // A failure says what happened and what to do, not which function failed;
    // the simulator's device goes with the cable.
    ASSERT_EQ(control({QStringLiteral("fault"), QStringLiteral("unplug-write=100")}).exitCode, 0);
    const ToolRun unplugged = korvoctl({QStringLiteral("write"), path("image.bin")});
    EXPECT_EQ(unplugged.exitCode, 1);
    EXPECT_TRUE(unplugged.err.contains(QLatin1String("the mouse was unplugged during the write of the memory blocks")))
        << unplugged.err.toStdString();
    EXPECT_TRUE(unplugged.err.contains(QLatin1String("Replug the mouse, then restore it with 'korvoctl restore'")))
        << unplugged.err.toStdString();
    EXPECT_FALSE(unplugged.err.contains(QLatin1String("WriteMemory")));
    EXPECT_EQ(korvoctl({QStringLiteral("read"), QStringLiteral("-o"), path("none.bin")}).exitCode, 3);
    EXPECT_FALSE(QFile::exists(path("none.bin")));
    ASSERT_EQ(control({QStringLiteral("plug")}).exitCode, 0);
    ASSERT_EQ(control({QStringLiteral("fault"), QStringLiteral("access=FD")}).exitCode, 0);
    const ToolRun refused = korvoctl({QStringLiteral("read"), QStringLiteral("-o"), path("none.bin")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QLatin1String("the read failed: the mouse refused opening its memory")))
        << refused.err.toStdString();
    // The next start tells about the write that was cut off.
    EXPECT_TRUE(refused.err.contains(QLatin1String("notice: the last write to the mouse was cut off")))
        << refused.err.toStdString();
    EXPECT_EQ(control({QStringLiteral("violations")}).out, QStringLiteral("no violations\n"));
}

}  // namespace
