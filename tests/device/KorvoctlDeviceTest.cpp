// korvoctl's device commands against korvo-devsim, both run as a user runs
// them. The programs see simulated mice only (KORVO_SIM_ONLY), in a runtime
// folder of this test's own.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "device/DeviceTestSupport.h"
#include "device/MacroDump.h"
#include "device/HidTransports.h"
#include "device/MacroImage.h"
#include "macro/Db_profilemacrocontent.h"
#include "device/ReportBytes.h"
#include "profile/DeviceWords.h"
#include "settings/Resources.h"
#include "sim/SimPaths.h"
#include "support/TestSupport.h"

#include <signal.h>

namespace {

// What one finished program run left behind, filled in by run(): its exit code and everything it
// printed on standard output and standard error, both read as UTF-8.
struct ToolRun {
    // Stays -1 when the program did not exit normally, for example when it crashed or was killed
    // by a signal, so no real exit code can be mistaken for it.
    int exitCode = -1;
    QString out;
    QString err;
};

// Each test gets a fresh fixture: its own temporary folder, an environment that points the
// simulator and korvoctl into it, and at most one simulator process, which the destructor ends.
// The helpers either run korvoctl or the simulator's ctl command to completion, or start korvoctl
// in the background for tests that must act while a write is under way.
class KorvoctlDeviceTest : public ::testing::Test {
protected:
    // The environment is complete before devsim receives it on the last line; QProcess keeps its
    // own copy, so later inserts would reach only the programs started through run() and
    // startKorvoctl().
    KorvoctlDeviceTest()
    {
        // The simulator and every korvoctl run see the same folder under dir, so korvoctl finds
        // the mouse this test's simulator offers and no other.
        environment.insert(QLatin1String(kSimFolderVariable), dir.filePath(QStringLiteral("run")));
        environment.insert(QLatin1String(kSimOnlyVariable), QStringLiteral("1"));
        // Backups, the write marker and the locks of this test's own.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        // The runtime folder is created here. The data folder is left for the programs to make
        // when they first write to it.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
        QDir().mkpath(dir.filePath(QStringLiteral("runtime")));
        devsim.setProcessEnvironment(environment);
    }
    // Ends the simulator even when a test stopped early on a failed ASSERT; if it was never
    // started, the wait returns at once.
    ~KorvoctlDeviceTest() override
    {
        // On Unix terminate sends SIGTERM; the wait is capped at 5 s so a stuck simulator cannot
        // hang the fixture.
        devsim.terminate();
        devsim.waitForFinished(5000);
    }

    // Starts the simulator and waits for its path line.
    QString startMouse()
    {
        // The name t gives device paths of the form sim:t/N and is the name control() passes to
        // the ctl command.
        devsim.start(QStringLiteral(KORVO_DEVSIM_PATH), {QStringLiteral("--name"), QStringLiteral("t"),
                                                         QStringLiteral("--latency-us"), QStringLiteral("0")});
        // Returns an empty string when nothing is printed within 10 s; callers turn that into a
        // failed ASSERT, either by comparing with "sim:t/0" or by checking isEmpty.
        if (!devsim.waitForReadyRead(10000))
            return {};
        // Only the first line is taken. For a simulator named t it reads "sim:t/0", the path
        // korvoctl reports for the mouse.
        return QString::fromLocal8Bit(devsim.readLine()).trimmed();
    }
    // Runs a program to completion with the fixture's environment and collects its result. It
    // serves both korvoctl and the simulator's ctl command.
    ToolRun run(const char* program, const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QLatin1String(program), arguments);
        // EXPECT, not ASSERT, because googletest's ASSERT macros work only in functions that
        // return void. The joined arguments name the run that did not end within 60 s.
        EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(QLatin1Char(' ')).toStdString();
        // A run that crashed or was killed reports -1, not whatever exitCode() holds at that
        // point.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }
    // KORVOCTL_PATH is given to the build, so the tests run the built program the way a user runs
    // it.
    ToolRun korvoctl(const QStringList& arguments) const { return run(KORVOCTL_PATH, arguments); }
    ToolRun control(const QStringList& arguments) const
    {
        // Each simulator command goes to the simulator named t, the one startMouse starts. For
        // example, control({"unplug"}) runs KORVO_DEVSIM_PATH with the arguments ctl t unplug.
        return run(KORVO_DEVSIM_PATH, QStringList{QStringLiteral("ctl"), QStringLiteral("t")} + arguments);
    }
    // Only builds a path inside the test's temporary folder; no file is created.
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // Lies under XDG_DATA_HOME as set in the constructor, so each test has a marker of its own.
    // waitForMarker waits for it to appear during a write, and the tests check that it is gone
    // once a write has finished or been restored.
    QString markerFile() const { return path("data/Korvo/write-in-progress"); }
    // Starts korvoctl without waiting for it.
    void startKorvoctl(QProcess& process, const QStringList& arguments) const
    {
        // Gets the same environment as run(), so the background korvoctl shares its folders and
        // its locks with the runs it competes with.
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KORVOCTL_PATH), arguments);
        // On a timeout this ASSERT leaves only this helper, not the calling test; the failure is
        // still recorded.
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    // Waits until the write of `process` has placed its marker: the erase is next.
    static bool waitForMarker(const QString& marker, QProcess& process)
    {
        // Allows 20 s for the write to get from its start to placing its marker.
        const QDeadlineTimer deadline(20000);
        // waitForFinished(5) works as a 5 ms sleep that also notices the process ending. The loop
        // stops on the marker, the deadline or an exit, whichever comes first.
        while (!QFile::exists(marker) && !deadline.hasExpired() && process.state() == QProcess::Running)
            process.waitForFinished(5);
        // Checked once more at the end, so a timeout, or a process that ended before any marker
        // appeared, gives false.
        return QFile::exists(marker);
    }
    // Reads the whole memory of the simulated mouse through the simulator, not through korvoctl,
    // so the result does not depend on the code under test.
    QByteArray mouseMemory() const
    {
        const QString saved = path("mouse.bin");
        // The old copy is removed first, so a failed save-image cannot leave the previous image
        // behind to be read as if it were current.
        QFile::remove(saved);
        EXPECT_EQ(control({QStringLiteral("save-image"), saved}).exitCode, 0);
        return ReadBytes(saved);
    }
    // The simulator's violations command must print exactly this one line; any other output fails
    // the test.
    void expectNoViolations() const { EXPECT_EQ(control({QStringLiteral("violations")}).out, QStringLiteral("no violations\n")); }

    // Deleted with everything in it when the fixture is destroyed; every path() lies inside it.
    QTemporaryDir dir;
    // Starts from the user's own environment, so the programs run as they would for a user, with
    // the variables set in the constructor taking precedence.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only startMouse starts it; tests that need no mouse leave it unstarted.
    QProcess devsim;
};

// No simulator is started, because help and the command overview must work without a mouse.
TEST_F(KorvoctlDeviceTest, EveryDeviceCommandHasItsHelp)
{
    const ToolRun overview = korvoctl({QStringLiteral("--help")});
    // Each of these eleven commands must be named in the overview and must answer --help with exit
    // 0 and a usage line that begins with its own name.
    for (const char* command :
         {"devices", "info", "profile", "read", "write", "apply", "restore", "backups", "watch", "show", "set"}) {
        EXPECT_TRUE(overview.out.contains(QLatin1String(command))) << command;
        const ToolRun help = korvoctl({QLatin1String(command), QStringLiteral("--help")});
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: korvoctl ") + QLatin1String(command))) << command;
    }
    // The overview also lists the exit codes; 3 is the code for a missing mouse, used in
    // ExitCodesTellFailureBadInputAndNoMouse.
    EXPECT_TRUE(overview.out.contains(QLatin1String("3 no mouse found")));
}

TEST_F(KorvoctlDeviceTest, ApplyThenReadGivesBackTheEncodedImage)
{
    // The simulator was started with --name t, so its first and only mouse is sim:t/0.
    ASSERT_EQ(startMouse(), QStringLiteral("sim:t/0"));
    const ToolRun devices = korvoctl({QStringLiteral("devices")});
    EXPECT_EQ(devices.exitCode, 0);
    // One simulated mouse, listed with the ids and usage values that korvoctl reads from it.
    EXPECT_EQ(devices.out, QStringLiteral("sim:t/0  3A5C:0042 usage page 01 usage 06\n"));
    const ToolRun info = korvoctl({QStringLiteral("info")});
    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(QLatin1String("firmware: 0.1.0 (0108)\nready: 1\nprofile: 0\n")))
        << info.out.toStdString();

    // The bundled default script is first encoded offline with the same profile names as the apply
    // below, so the encoded file is the image the mouse must hold once apply is done.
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
    // trimmed drops the final newline, so section(-1) takes the last printed line, which is where
    // --stats puts its figures.
    const QString statsLine = apply.out.trimmed().section(QLatin1Char('\n'), -1);
    // The times change from run to run and are matched only as numbers, and the overhead may come
    // out negative. The exchange count and the wait total must match exactly.
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral(
                "^elapsed_ms=[0-9.]+ exchanges=3470 exchange_ms=[0-9.]+ waits_ms=3004.0 overhead_ms=-?[0-9.]+$"))
            .match(statsLine)
            .hasMatch())
        << statsLine.toStdString();

    // One read produces both the raw image and its text dump.
    const ToolRun read = korvoctl(
        {QStringLiteral("read"), QStringLiteral("-o"), path("back.bin"), QStringLiteral("--dump"), path("back.txt")});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    const QByteArray encoded = ReadBytes(path("encoded.bin"));
    EXPECT_EQ(ReadBytes(path("back.bin")), encoded);
    // The dump must be exactly what DumpText makes of the encoded bytes.
    EXPECT_EQ(ReadBytes(path("back.txt")), DumpText(encoded));

    // The mouse keeps it: a fresh read through save-image agrees.
    EXPECT_EQ(control({QStringLiteral("save-image"), path("saved.bin")}).exitCode, 0);
    EXPECT_EQ(ReadBytes(path("saved.bin")), encoded);
}

TEST_F(KorvoctlDeviceTest, CtrlCDuringAWriteLetsItFinishAndASecondStopsItForARestore)
{
    // Any mouse will do here; its path is not used.
    ASSERT_FALSE(startMouse().isEmpty());
    // Taken before either write, so the end of the test can show that restore did not bring back
    // this earlier state.
    const QByteArray before = mouseMemory();
    // Two different images, so that a half-written second image can be told apart from a whole
    // first one.
    WriteBytes(path("first.bin"), PatternImage(21));
    WriteBytes(path("second.bin"), PatternImage(22));

    // One Ctrl+C: the write goes on, and the mouse holds the whole image.
    QProcess once;
    // Started without waiting, so the signal can be sent while the write is running.
    startKorvoctl(once, {QStringLiteral("write"), path("first.bin")});
    // The signal is sent only once the marker exists, so it arrives during the write and not
    // before it begins.
    ASSERT_TRUE(waitForMarker(markerFile(), once));
    ::kill(static_cast<pid_t>(once.processId()), SIGINT);
    ASSERT_TRUE(once.waitForFinished(60000));
    const QString onceErr = QString::fromUtf8(once.readAllStandardError());
    // A single Ctrl+C still ends in success, with exit 0.
    EXPECT_EQ(once.exitCode(), 0) << onceErr.toStdString();
    EXPECT_TRUE(onceErr.contains(QLatin1String("the write goes on to its end"))) << onceErr.toStdString();
    EXPECT_EQ(mouseMemory(), PatternImage(21));
    EXPECT_FALSE(QFile::exists(markerFile())) << "the marker goes with the verified end";

    // Two: the write stops, the message names the backup, and restore brings
    // back what the mouse held before, byte for byte.
    QProcess twice;
    startKorvoctl(twice, {QStringLiteral("write"), path("second.bin")});
    // Waits for the marker again, so both signals below arrive during the second write.
    ASSERT_TRUE(waitForMarker(markerFile(), twice));
    ::kill(static_cast<pid_t>(twice.processId()), SIGINT);
    QString twiceErr;
    const QDeadlineTimer deadline(20000);
    // Reads standard error until korvoctl says that a second Ctrl+C will stop the write. Sending
    // both signals back to back could deliver the second one before the first had been handled.
    while (!twiceErr.contains(QLatin1String("again to stop it")) && !deadline.hasExpired()
           && twice.state() == QProcess::Running) {
        // Waits at most 50 ms for output on each turn, so the deadline and the process state are
        // checked often.
        twice.waitForReadyRead(50);
        twiceErr += QString::fromUtf8(twice.readAllStandardError());
    }
    ::kill(static_cast<pid_t>(twice.processId()), SIGINT);
    ASSERT_TRUE(twice.waitForFinished(60000));
    // Whatever was printed after the second signal is added, so the checks below search the whole
    // message.
    twiceErr += QString::fromUtf8(twice.readAllStandardError());
    // Exit 1 when the write was stopped on request.
    EXPECT_EQ(twice.exitCode(), 1) << twiceErr.toStdString();
    // Two backups exist by now, one for each write; the first line listed is the one taken before
    // the stopped write.
    const QStringList backups = korvoctl({QStringLiteral("backups")}).out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(backups.size(), 2);
    EXPECT_TRUE(backups[0].endsWith(QLatin1String("(before the write that was cut off)")));
    // The first space-separated word of that line names the backup, and the stop message must
    // quote it.
    const QString backup = backups[0].section(QLatin1Char(' '), 0, 0);
    EXPECT_TRUE(twiceErr.contains(QStringLiteral("the write was stopped on request"))) << twiceErr.toStdString();
    EXPECT_TRUE(twiceErr.contains(backup)) << twiceErr.toStdString();
    // The stopped write must have changed the memory without leaving the first image in it.
    EXPECT_NE(mouseMemory(), PatternImage(21)) << "the mouse is half written";

    // Given no backup, restore must bring back the one taken before the cut-off write, which held
    // the first image.
    const ToolRun restored = korvoctl({QStringLiteral("restore")});
    EXPECT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    // The marker left by the stopped write makes korvoctl report it as soon as it starts.
    EXPECT_TRUE(restored.err.contains(QLatin1String("notice: the last write to the mouse was cut off")));
    EXPECT_EQ(mouseMemory(), PatternImage(21));
    EXPECT_FALSE(QFile::exists(markerFile()));
    // The first image differs from what the mouse held at the start, so the check above would fail
    // if restore had brought back that earlier state instead.
    EXPECT_NE(before, PatternImage(21));
    expectNoViolations();
}

// A write takes the mouse for itself; a second writer either gives up at once or waits, as its
// --wait value says.
TEST_F(KorvoctlDeviceTest, ASecondWriterWaitsOrIsToldWhoHoldsTheMouse)
{
    ASSERT_FALSE(startMouse().isEmpty());
    WriteBytes(path("a.bin"), PatternImage(31));
    WriteBytes(path("b.bin"), PatternImage(32));
    WriteBytes(path("c.bin"), PatternImage(33));

    QProcess first;
    startKorvoctl(first, {QStringLiteral("write"), path("a.bin")});
    // The first write is under way before the other writers start.
    ASSERT_TRUE(waitForMarker(markerFile(), first));
    // Not willing to wait: refused, with the holder named.
    const ToolRun refused = korvoctl({QStringLiteral("write"), path("b.bin"), QStringLiteral("--wait"), QStringLiteral("0")});
    // With --wait 0 the second writer ends at once with exit 1, and its message gives the process
    // id of the holder.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("korvoctl (process %1) is using the mouse").arg(first.processId())))
        << refused.err.toStdString();
    // Willing to wait: it writes after the first.
    QProcess third;
    // With --wait 60 the third writer starts while the first still holds the mouse, so it must
    // wait for the first to finish.
    startKorvoctl(third, {QStringLiteral("write"), path("c.bin"), QStringLiteral("--wait"), QStringLiteral("60")});
    // The first write still finishes with success even though other writers tried to get in.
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
    // watch keeps running and printing until the mouse goes away.
    watch.start(QStringLiteral(KORVOCTL_PATH), {QStringLiteral("watch")});
    // A switch made before the listener reads is not reported, as on the mouse.
    QString printed;
    const QDeadlineTimer deadline(20000);
    // The switch is repeated for up to 20 s, because a switch made before watch is listening is
    // never reported.
    while (!printed.contains(QLatin1String("profile 2")) && !deadline.hasExpired()) {
        control({QStringLiteral("switch-profile"), QStringLiteral("2")});
        watch.waitForReadyRead(100);
        printed += QString::fromUtf8(watch.readAllStandardOutput());
    }
    // Exactly one line: none of the switches made before watch was listening printed anything.
    EXPECT_EQ(printed, QStringLiteral("profile 2\n"));
    // A switch to profile 1 and then an unplug: watch must print the switch and then end.
    control({QStringLiteral("switch-profile"), QStringLiteral("1")});
    control({QStringLiteral("unplug")});
    ASSERT_TRUE(watch.waitForFinished(10000));
    printed += QString::fromUtf8(watch.readAllStandardOutput());
    EXPECT_EQ(printed, QStringLiteral("profile 2\nprofile 1\n"));
    // Losing the mouse ends watch with exit 1 and a message on standard error.
    EXPECT_EQ(watch.exitCode(), 1);
    EXPECT_TRUE(watch.readAllStandardError().contains("the mouse is gone"));
}

TEST_F(KorvoctlDeviceTest, GlobalOptionsGoBeforeOrAfterTheCommand)
{
    const QString mouse = startMouse();
    ASSERT_EQ(mouse, QStringLiteral("sim:t/0"));
    const QString device = QStringLiteral("--device");
    const QString info = QStringLiteral("info");
    // The output of the plain run is the reference that every spelling below must match.
    const ToolRun plain = korvoctl({info});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    // --device before or after the command, the --device=value form, and both quiet flags must all
    // give exactly the plain output.
    const QList<QStringList> sameAsPlain = {
        {device, mouse, info},
        {info, device, mouse},
        {QStringLiteral("--device=") + mouse, info},
        {QStringLiteral("-q"), info},
        {info, QStringLiteral("--quiet")},
    };
    for (const QStringList& arguments : sameAsPlain) {
        const ToolRun result = korvoctl(arguments);
        EXPECT_EQ(result.exitCode, 0) << arguments.join(u' ').toStdString() << result.err.toStdString();
        EXPECT_EQ(result.out, plain.out) << arguments.join(u' ').toStdString();
    }

    // --json before the command, or after it together with --device, must give one JSON object
    // with the info fields.
    for (const QStringList& arguments : QList<QStringList>{{QStringLiteral("--json"), info},
                                                           {info, QStringLiteral("--json"), device, mouse}}) {
        const ToolRun result = korvoctl(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(result.out.toUtf8(), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << result.out.toStdString();
        EXPECT_EQ(object.value(QStringLiteral("path")).toString(), mouse);
        EXPECT_EQ(object.value(QStringLiteral("vendor")).toString(), QStringLiteral("3A5C"));
        EXPECT_EQ(object.value(QStringLiteral("product")).toString(), QStringLiteral("0042"));
        EXPECT_EQ(object.value(QStringLiteral("firmware")).toString(), QStringLiteral("0108"));
        EXPECT_EQ(object.value(QStringLiteral("firmwareVersion")).toString(), QStringLiteral("0.1.0"));
        // toInt(-1) makes a missing key fail; with the default of 0, a missing profile would still
        // pass as profile 0.
        EXPECT_EQ(object.value(QStringLiteral("ready")).toInt(-1), 1);
        EXPECT_EQ(object.value(QStringLiteral("profile")).toInt(-1), 0);
    }
    // devices --json gives an array with one object for each mouse; here there is one.
    const ToolRun devices = korvoctl({QStringLiteral("devices"), QStringLiteral("--json")});
    const QJsonArray list = QJsonDocument::fromJson(devices.out.toUtf8()).array();
    ASSERT_EQ(list.size(), 1) << devices.out.toStdString();
    EXPECT_EQ(list[0].toObject().value(QStringLiteral("usagePage")).toString(), QStringLiteral("01"));

    // --version is honoured even after a command, and prints only the name and a version of three
    // numbers.
    for (const QStringList& arguments : QList<QStringList>{{QStringLiteral("--version")},
                                                           {info, QStringLiteral("--version")}}) {
        const ToolRun version = korvoctl(arguments);
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^korvoctl [0-9]+\\.[0-9]+\\.[0-9]+\n$")).match(version.out).hasMatch())
            << version.out.toStdString();
    }

    // One line and the hint, not the whole overview.
    const ToolRun unknown = korvoctl({device, mouse, QStringLiteral("frobnicate")});
    // An unknown command gives exit 2, nothing on standard output, and exactly two lines on
    // standard error.
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.out.isEmpty());
    EXPECT_EQ(unknown.err, QStringLiteral("korvoctl: unknown command 'frobnicate'\nTry 'korvoctl --help'.\n"));
    // --json is refused with write, with exit 2.
    EXPECT_EQ(korvoctl({QStringLiteral("write"), QStringLiteral("--json"), path("x.bin")}).exitCode, 2);
    // --device without a value also gives exit 2.
    EXPECT_EQ(korvoctl({info, device}).exitCode, 2);

    // -v: every report sent and received, on standard error.
    const ToolRun traced = korvoctl({QStringLiteral("-v"), info});
    EXPECT_EQ(traced.out, plain.out);
    // -v traces each report sent and received, with the device path, under the korvo.hid prefix.
    EXPECT_TRUE(traced.err.contains(QLatin1String("korvo.hid: sent sim:t/0 ")));
    EXPECT_TRUE(traced.err.contains(QLatin1String("korvo.hid: received sim:t/0 ")));
    // Without -v that trace does not appear.
    EXPECT_FALSE(plain.err.contains(QLatin1String("korvo.hid")));

    // -o -: the image on standard output, the message on standard error.
    ASSERT_EQ(korvoctl({QStringLiteral("read"), QStringLiteral("-o"), path("read.bin")}).exitCode, 0);
    QProcess read;
    read.setProcessEnvironment(environment);
    // The output path "-" sends the image to standard output.
    read.start(QStringLiteral(KORVOCTL_PATH), {QStringLiteral("read"), QStringLiteral("-o"), QStringLiteral("-")});
    ASSERT_TRUE(read.waitForFinished(60000));
    EXPECT_EQ(read.exitCode(), 0);
    // The image on standard output must match the file byte for byte, so no message may be mixed
    // into it.
    EXPECT_EQ(read.readAllStandardOutput(), ReadBytes(path("read.bin")));
    EXPECT_TRUE(read.readAllStandardError().contains("bytes read"));
}

TEST_F(KorvoctlDeviceTest, SetChangesExactlyTheBytesOfItsSetting)
{
    ASSERT_FALSE(startMouse().isEmpty());
    // Reads the mouse through the simulator into saved.bin, which the show from a file further
    // down also reads.
    const auto saved = [this] {
        EXPECT_EQ(control({QStringLiteral("save-image"), path("saved.bin")}).exitCode, 0);
        return ReadBytes(path("saved.bin"));
    };
    const QString set = QStringLiteral("set");
    // Every case edits profile 2, so the show --profile 2 below sees all of them together.
    const QStringList profile2{QStringLiteral("--profile"), QStringLiteral("2")};
    using namespace ImageLayout;
    // A case holds the words after --profile 2, and the first offset and the byte count within
    // which its change must fall.
    struct Case {
        QStringList setting;
        int offset;
        int length;
    };
    // dpi levels count from 1 on the command line and from 0 in DpiOffset: "dpi 3" is index 2 and
    // "dpi 1" is index 0. led and snapping share the byte at LedOffset(2), and the colour takes
    // the three bytes after it.
    const std::vector<Case> cases = {
        {{QStringLiteral("dpi"), QStringLiteral("3"), QStringLiteral("2000x2400")}, DpiOffset(2, 2), 2},
        {{QStringLiteral("dpi"), QStringLiteral("1"), QStringLiteral("8100")}, DpiOffset(2, 0), 2},
        {{QStringLiteral("rate"), QStringLiteral("500")}, ReportRateOffset(2), 2},
        {{QStringLiteral("color"), QStringLiteral("blue")}, LedOffset(2) + 1, 3},
        {{QStringLiteral("led"), QStringLiteral("off")}, LedOffset(2), 1},
        {{QStringLiteral("snapping"), QStringLiteral("on")}, LedOffset(2), 1},
        {{QStringLiteral("response"), QStringLiteral("0.25")}, ResponseTimeOffset(2), 1},
        {{QStringLiteral("level"), QStringLiteral("1")}, ResponseTimeOffset(2) + 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.join(u' ').toStdString());
        const QByteArray before = saved();
        // Runs the same command with --dry-run first, which prints the change but writes nothing.
        const ToolRun dry = korvoctl(QStringList{set} + profile2 + c.setting + QStringList{QStringLiteral("--dry-run")});
        EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
        // The dry run's output begins with the profile and the setting's name, for example
        // "profile 2 rate".
        EXPECT_TRUE(dry.out.startsWith(QStringLiteral("profile 2 ") + c.setting[0])) << dry.out.toStdString();
        EXPECT_EQ(saved(), before) << "a dry run writes nothing";

        const ToolRun result = korvoctl(QStringList{set} + profile2 + c.setting);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QByteArray after = saved();
        QList<int> changed;
        // Starts at index 2, because bytes 0 and 1 hold the image checksum, which every change
        // updates; the checksum is checked separately below.
        for (int i = 2; i < after.size(); ++i)
            if (after[i] != before[i])
                changed.append(i);
        ASSERT_FALSE(changed.isEmpty());
        // Every changed byte must lie in [offset, offset + length); for example, rate 500 may
        // change only ReportRateOffset(2) and the byte after it.
        EXPECT_GE(changed.first(), c.offset);
        EXPECT_LT(changed.last(), c.offset + c.length);
        // The checksum stored little-endian in bytes 0 and 1 must equal what ImageChecksum
        // computes over the new image.
        EXPECT_EQ(GetLe16(BytesOf(after.left(2)), 0), ImageChecksum(after));
    }

    const ToolRun shown = korvoctl({QStringLiteral("show"), QStringLiteral("--json"), QStringLiteral("--profile"),
                                    QStringLiteral("2")});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    // With --profile 2 the profiles array holds only that profile, hence at(0).
    const QJsonObject p2 = QJsonDocument::fromJson(shown.out.toUtf8())
                               .object()
                               .value(QStringLiteral("profiles"))
                               .toArray()
                               .at(0)
                               .toObject();
    EXPECT_EQ(p2.value(QStringLiteral("profile")).toInt(-1), 2);
    // Index 0 is level 1, set to 8100; index 2 is level 3, set to 2000 x 2400.
    const QJsonArray dpi = p2.value(QStringLiteral("dpi")).toArray();
    EXPECT_EQ(dpi.at(0).toObject().value(QStringLiteral("x")).toInt(), 8100);
    EXPECT_EQ(dpi.at(2).toObject().value(QStringLiteral("x")).toInt(), 2000);
    EXPECT_EQ(dpi.at(2).toObject().value(QStringLiteral("y")).toInt(), 2400);
    EXPECT_EQ(p2.value(QStringLiteral("activeLevel")).toInt(), 1);
    EXPECT_EQ(p2.value(QStringLiteral("pollingRateHz")).toInt(), 500);
    // The blue colour survived led off, and brightness, never set here, reads 100.
    EXPECT_EQ(p2.value(QStringLiteral("led")).toObject(),
              (QJsonObject{{QStringLiteral("mode"), QStringLiteral("off")},
                           {QStringLiteral("color"), QStringLiteral("blue")},
                           {QStringLiteral("brightness"), 100}}));
    EXPECT_EQ(p2.value(QStringLiteral("responseTimeMs")).toDouble(), 0.25);
    EXPECT_TRUE(p2.value(QStringLiteral("angleSnapping")).toBool());
    // Button settings are unchanged by the settings above, so button 1 still reads Left click.
    EXPECT_EQ(p2.value(QStringLiteral("buttons")).toArray().at(0).toObject().value(QStringLiteral("function")),
              QStringLiteral("Left click"));

    // The same settings read from a saved image.
    const QByteArray image = saved();
    // Given a file, show reads the settings from it instead of from the mouse, and both must print
    // the same text.
    const ToolRun fromMouse = korvoctl({QStringLiteral("show"), QStringLiteral("--profile"), QStringLiteral("2")});
    const ToolRun fromFile =
        korvoctl({QStringLiteral("show"), path("saved.bin"), QStringLiteral("--profile"), QStringLiteral("2")});
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err.toStdString();
    EXPECT_EQ(fromFile.out, fromMouse.out);
    EXPECT_TRUE(fromMouse.out.contains(QLatin1String("  dpi 3: 2000 x 2400\n")));

    // Values outside their range: exit 2 and nothing written.
    const QList<QStringList> refused = {
        profile2 + QStringList{QStringLiteral("rate"), QStringLiteral("300")},
        profile2 + QStringList{QStringLiteral("dpi"), QStringLiteral("5"), QStringLiteral("800")},
        profile2 + QStringList{QStringLiteral("dpi"), QStringLiteral("1"), QStringLiteral("8300")},
        profile2 + QStringList{QStringLiteral("dpi"), QStringLiteral("1"), QStringLiteral("850")},
        profile2 + QStringList{QStringLiteral("brightness"), QStringLiteral("30")},
        profile2 + QStringList{QStringLiteral("led"), QStringLiteral("disco")},
        profile2 + QStringList{QStringLiteral("dpi"), QStringLiteral("1")},
        {QStringLiteral("--profile"), QStringLiteral("4"), QStringLiteral("led"), QStringLiteral("on")},
        {QStringLiteral("led"), QStringLiteral("on")},
    };
    // Each refusal gives exit 2 and a message. They cover a bad rate, a dpi level that does not
    // exist, dpi values out of range, brightness, an unknown led mode, a missing dpi value,
    // profile 4, and a missing --profile.
    for (const QStringList& arguments : refused) {
        const ToolRun result = korvoctl(QStringList{set} + arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_FALSE(result.err.isEmpty());
    }
    // No refused command changed a byte.
    EXPECT_EQ(saved(), image);
}

TEST_F(KorvoctlDeviceTest, SetGivesAButtonAFunctionAndKeepsTheOtherButtonsMacros)
{
    ASSERT_FALSE(startMouse().isEmpty());
    using namespace ImageLayout;
    // Builds "set --profile r" followed by the given words.
    const auto onProfile = [](int r, const QStringList& words) {
        return QStringList{QStringLiteral("set"), QStringLiteral("--profile"), QString::number(r)} + words;
    };
    // Where button o of profile r may change: its words, its far address,
    // its text and the macro area.
    const auto owned = [](int r, int o, int offset) {
        // Button o's slot is 4 bytes, its far address 8 bytes and its text kTextSlotBytes; any
        // offset at or past kMacroArea also counts as owned.
        return (offset >= ButtonSlotOffset(r, o) && offset < ButtonSlotOffset(r, o) + 4)
               || (offset >= FarAddressSlotOffset(r, o) && offset < FarAddressSlotOffset(r, o) + 8)
               || (offset >= ButtonTextOffset(r, o) && offset < ButtonTextOffset(r, o) + kTextSlotBytes)
               || offset >= kMacroArea;
    };
    // The same scan as in the previous test, skipping the two checksum bytes.
    const auto changedOffsets = [](const QByteArray& before, const QByteArray& after) {
        QList<int> changed;
        for (int i = 2; i < after.size(); ++i)
            if (after[i] != before[i])
                changed.append(i);
        return changed;
    };
    // Written for the last case; korvoctl shows the macro under its file name, "Say A".
    SdbMacro macro;
    macro.RepeatType = 3;  // press to loop
    // The steps are separated by CRLF line ends.
    macro.Syntax = QStringLiteral("KeyDown 4 1 1\r\nDelay 50\r\nKeyUp 4 1 1\r\nDelay 50");
    ASSERT_TRUE(CreateMacroFile(path("Say A.mac"), macro));

    struct Case {
        int profile;
        int button;
        QStringList function;
        QString shown;  // in show --json
        int count;      // rapid fire, else 0
        bool macroArea; // whether the macro area may change
    };
    // The cases run in order on one mouse, so each starts from the image the previous case left.
    const std::vector<Case> cases = {
        {2, 3, {QStringLiteral("Volume"), QStringLiteral("up")}, QStringLiteral("Volume up"), 0, false},
        {2, 6, {QStringLiteral("dpi level 3")}, QStringLiteral("DPI level 3"), 0, false},
        {2, 4, {QStringLiteral("rapid"), QStringLiteral("Right click"), QStringLiteral("7")},
         QStringLiteral("Rapid fire Right click"), 7, true},
        // Placed before profile 2's macro, so that one moves.
        {0, 5, {QStringLiteral("key"), QStringLiteral("Ctrl+Shift+<ESC>")}, QStringLiteral("Ctrl+Shift+<ESC>"), 0, true},
        {1, 7, {QStringLiteral("rapid"), QStringLiteral("F1"), QStringLiteral("3")}, QStringLiteral("Rapid fire <F1>"), 3,
         true},
        {3, 2, {QStringLiteral("macro"), path("Say A.mac")}, QStringLiteral("Say A"), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function.join(u' ').toStdString());
        // The first case, for example, builds "set --profile 2 button 3 Volume up".
        const QStringList words = onProfile(c.profile, QStringList{QStringLiteral("button"), QString::number(c.button)}
                                                           + c.function);
        // Each case checks the same things: the dry run leaves the memory unchanged, then the real
        // run changes only the bytes this button may own.
        const QByteArray before = mouseMemory();
        const ToolRun dry = korvoctl(words + QStringList{QStringLiteral("--dry-run")});
        EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
        EXPECT_EQ(mouseMemory(), before) << "a dry run writes nothing";

        const ToolRun result = korvoctl(words);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QByteArray after = mouseMemory();
        const QList<int> changed = changedOffsets(before, after);
        ASSERT_FALSE(changed.isEmpty());
        for (int offset : changed) {
            // A moved macro changes the far address of the button it belongs to.
            const bool movedMacro = c.macroArea && offset >= kFarAddressTable && offset < kProfileNames;
            // c.button - 1 because buttons count from 1 on the command line and from 0 in the
            // layout functions.
            EXPECT_TRUE(owned(c.profile, c.button - 1, offset) || movedMacro) << "offset 0x" << std::hex << offset;
            if (!c.macroArea) {
                // Functions without a macro, such as Volume up, must leave the macro area
                // untouched.
                EXPECT_LT(offset, kMacroArea) << "offset 0x" << std::hex << offset;
            }
        }
        // The checksum must still be correct after each change.
        EXPECT_EQ(GetLe16(BytesOf(after.left(2)), 0), ImageChecksum(after));
    }
    // All six writes done, none may have broken the simulator's rules.
    expectNoViolations();

    // Read back from the mouse: every assignment, the moved macro included.
    const ToolRun shown = korvoctl({QStringLiteral("show"), QStringLiteral("--json")});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    const QJsonArray profiles = QJsonDocument::fromJson(shown.out.toUtf8()).object().value(QStringLiteral("profiles")).toArray();
    // Four profiles, listed in order, so index c.profile is that profile.
    ASSERT_EQ(profiles.size(), 4) << shown.out.toStdString();
    for (const Case& c : cases) {
        const QJsonObject button =
            profiles[c.profile].toObject().value(QStringLiteral("buttons")).toArray()[c.button - 1].toObject();
        EXPECT_EQ(button.value(QStringLiteral("function")).toString(), c.shown);
        EXPECT_EQ(button.value(QStringLiteral("count")).toInt(), c.count) << c.shown.toStdString();
    }
    // Button 2 of profile 3 was given the macro file in the last case.
    const QJsonObject macroButton = profiles[3].toObject().value(QStringLiteral("buttons")).toArray()[1].toObject();
    // RepeatType 3 is shown as "Press to loop".
    EXPECT_EQ(macroButton.value(QStringLiteral("macro")).toObject(),
              (QJsonObject{{QStringLiteral("name"), QStringLiteral("Say A")},
                           {QStringLiteral("mode"), QStringLiteral("Press to loop")}}));

    // Refused with exit 2, and nothing written: no such function, key, count
    // or file, and taking the last left click away.
    const QByteArray image = mouseMemory();
    // Seven refusals: an incomplete function, a button that does not exist, an unknown key, too
    // many keys, a count of 0, a missing macro file, and disabling button 1, which would leave
    // profile 2 without a left click.
    const QList<QStringList> refused = {
        onProfile(2, {QStringLiteral("button"), QStringLiteral("3"), QStringLiteral("Volume")}),
        onProfile(2, {QStringLiteral("button"), QStringLiteral("8"), QStringLiteral("Disable")}),
        onProfile(2, {QStringLiteral("button"), QStringLiteral("3"), QStringLiteral("key"), QStringLiteral("Ctrl+Nope")}),
        onProfile(2, {QStringLiteral("button"), QStringLiteral("3"), QStringLiteral("key"), QStringLiteral("A+B+C+D")}),
        onProfile(2, {QStringLiteral("button"), QStringLiteral("3"), QStringLiteral("rapid"), QStringLiteral("F1"),
                      QStringLiteral("0")}),
        onProfile(2, {QStringLiteral("button"), QStringLiteral("3"), QStringLiteral("macro"), path("none.mac")}),
        onProfile(2, {QStringLiteral("button"), QStringLiteral("1"), QStringLiteral("Disable")}),
    };
    // Each refusal gives exit 2 and a message, and the memory check after the loop shows nothing
    // was written.
    for (const QStringList& arguments : refused) {
        const ToolRun result = korvoctl(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_FALSE(result.err.isEmpty());
    }
    // The left click may move to another button in the same command.
    EXPECT_EQ(mouseMemory(), image);
    // Disabling button 1 alone was refused above; giving button 2 Left click in the same command
    // keeps one left click, so this succeeds.
    const ToolRun moved = korvoctl(onProfile(2, {QStringLiteral("button"), QStringLiteral("1"), QStringLiteral("Disable"),
                                                 QStringLiteral("button"), QStringLiteral("2"), QStringLiteral("Left click")}));
    EXPECT_EQ(moved.exitCode, 0) << moved.err.toStdString();

    // The same again changes no byte, so nothing is written: no backup, no erase.
    const QDir backups(path("data/Korvo/backups"));
    // Counted before the repeat, so any new backup file would show.
    const qsizetype backupCount = backups.entryList(QDir::Files).size();
    // Button 2 already has Left click from the command above, so no byte would change.
    const ToolRun again = korvoctl(onProfile(2, {QStringLiteral("button"), QStringLiteral("2"), QStringLiteral("Left click")}));
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(QLatin1String("nothing written"))) << again.out.toStdString();
    // Writing nothing also means no new backup.
    EXPECT_EQ(backups.entryList(QDir::Files).size(), backupCount);
}

TEST_F(KorvoctlDeviceTest, ExitCodesTellFailureBadInputAndNoMouse)
{
    // 100 zero bytes, far fewer than an image needs.
    WriteBytes(path("short.bin"), QByteArray(100, '\0'));
    QByteArray unsummed = PatternImage(9);
    // Changing byte 0, part of the stored checksum, makes the image fail its checksum while
    // keeping its length.
    unsummed[0] = static_cast<char>(unsummed[0] + 1);
    WriteBytes(path("unsummed.bin"), unsummed);
    // An intact image, for the write that the simulator cuts off below.
    WriteBytes(path("image.bin"), PatternImage(9));

    // Before startMouse there is no mouse, and both commands end with exit 3.
    EXPECT_EQ(korvoctl({QStringLiteral("devices")}).exitCode, 3) << "no simulator yet";
    EXPECT_EQ(korvoctl({QStringLiteral("info")}).exitCode, 3);
    ASSERT_FALSE(startMouse().isEmpty());
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* message;
    };
    // Each case gives the arguments, the expected exit code, and text that standard error must
    // contain. The last case sets profile 3, which the check after the loop reads back.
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
    // profile without a number prints the current profile: 3, set by the last case.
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
    // The message names what happened, not an internal function.
    EXPECT_FALSE(unplugged.err.contains(QLatin1String("WriteMemory")));
    // With the mouse gone, read gives exit 3 and creates no output file.
    EXPECT_EQ(korvoctl({QStringLiteral("read"), QStringLiteral("-o"), path("none.bin")}).exitCode, 3);
    EXPECT_FALSE(QFile::exists(path("none.bin")));
    // Plugs the mouse back in, then arms a second fault that makes it refuse the read below.
    ASSERT_EQ(control({QStringLiteral("plug")}).exitCode, 0);
    ASSERT_EQ(control({QStringLiteral("fault"), QStringLiteral("access=FD")}).exitCode, 0);
    const ToolRun refused = korvoctl({QStringLiteral("read"), QStringLiteral("-o"), path("none.bin")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QLatin1String("the read failed: the mouse refused opening its memory")))
        << refused.err.toStdString();
    // The next start tells about the write that was cut off.
    EXPECT_TRUE(refused.err.contains(QLatin1String("notice: the last write to the mouse was cut off")))
        << refused.err.toStdString();
    // The same check as expectNoViolations, run here on the simulator after the faults.
    EXPECT_EQ(control({QStringLiteral("violations")}).out, QStringLiteral("no violations\n"));
}

}  // namespace
