// The write and read sequences against the simulated mouse: the memory ends
// up byte for byte as sent, the commands come in order, progress runs 0..99,
// and every injected fault ends in a plain failure naming its step.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include "device/DeviceMessages.h"
#include "device/DeviceTestSupport.h"
#include "device/Io_tarvox.h"
#include "device/MacroDataLocation.h"
#include "device/MacroDump.h"
#include "device/MacroImage.h"
#include "profile/Profileencode.h"
#include "device/MemoryTransfer.h"
#include "device/Thread_upgradmacro.h"
#include "sim/SimFaults.h"
#include "sim/SimRegistry.h"
#include "support/TestSupport.h"

using namespace tarvox;

namespace {

// Parses a fault text the way a user would give it and adds it to the mouse. A bad text fails the
// test, but ASSERT_TRUE returns only from this helper, not from the caller.
void inject(SimMouse& mouse, const char* text)
{
    QString error;
    const auto fault = ParseSimFault(QLatin1String(text), &error);
    ASSERT_TRUE(fault) << error.toStdString();
    mouse.InjectFault(*fault);
}

// A mouse configuration whose memory starts as image; every other field keeps its default.
SimMouseConfig startingWith(const QByteArray& image)
{
    SimMouseConfig config;
    config.image = image;
    return config;
}

TEST(MemoryTransferTest, TheWorkerWritesTheImageAndReadingGivesItBack)
{
    EnsureTestApplication();
    ScopedSimMouse mouse(startingWith(PatternImage(1)));
    const QByteArray image = PatternImage(2);
    MessageLog receiver;
    // The worker gets the path and the image directly. It has finished once the QPointer turns
    // null, meaning the worker object was deleted.
    QPointer<TUpgradeMacro> worker = new TUpgradeMacro(&receiver, mouse.path(), image);
    worker->start();
    ASSERT_TRUE(ProcessEventsUntil([&] { return worker.isNull(); }));
    // wParam 1 on the completion message marks success here; the refused and failed cases below
    // get 0.
    EXPECT_EQ(receiver.wParamsOf(UpgradeMacroCompleteMessage()), QList<uintptr_t>{1});
    EXPECT_EQ(mouse->memory(), image);
    EXPECT_FALSE(mouse->accessOpen()) << "the end command closes the memory";

    // The backup read first, then the write.
    QStringList expected{QStringLiteral("02/0"), QStringLiteral("08/0"), QStringLiteral("02/0"), QStringLiteral("04/0"),
                         QStringLiteral("05/0")};
    // One "block" entry per memory block, kBlockCount in all, between the commands that start the
    // write and the two that end it.
    for (int i = 0; i < kBlockCount; ++i)
        expected.append(QStringLiteral("block"));
    expected += QStringList{QStringLiteral("06/0"), QStringLiteral("05/1")};
    QStringList order = LogSummary(mouse->log());
    // The "get" entries are removed, so the order check covers only the other entries.
    order.removeAll(QStringLiteral("get"));
    EXPECT_EQ(order, expected);

    QList<int> progress;
    // One progress call per block, so the list has kBlockCount entries. Since kBlockCount (1152)
    // is far more than the 100 values from 0 to 99, many neighbouring blocks share a percent.
    const auto read = ReadDeviceMemory(mouse.path(), [&](int percent) { progress.append(percent); });
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, image);
    ASSERT_EQ(progress.size(), kBlockCount);
    EXPECT_EQ(progress.first(), 0);
    EXPECT_EQ(progress.last(), 99);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(mouse->violations().isEmpty()) << mouse->violations().join(QLatin1Char('\n')).toStdString();
}

TEST(MemoryTransferTest, TheEncodersImageGoesToTheApplicationsMouseUnlessItIsTooLarge)
{
    EnsureTestApplication();
    AppSandbox sandbox;
    sandbox.start();
    ScopedSimMouse mouse(SimMouseConfig{});
    // WriteImageToDevice and the encoder-based worker below reach the simulated mouse through this
    // application path.
    App().devicePath = mouse.path();
    TProfileEncode encoder;
    const ProfileNames names = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    // Builds the device image from the sandbox's profiles under four names. The callback answers
    // every name with an empty string.
    encoder.BuildDeviceImage(App().profileContent.profiles, names, [](const QString&) { return QString(); });

    // Macros that end at 0x12000 do not fit: refused before any traffic.
    TProfileEncode tooLarge = encoder;
    // Only nextMacroOffset differs from the good encoder, so the refusal can come from the macro
    // end alone.
    tooLarge.nextMacroOffset = 0x12000;
    EXPECT_FALSE(WriteImageToDevice(tooLarge));
    MessageLog receiver;
    QPointer<TUpgradeMacro> worker = new TUpgradeMacro(&receiver, tooLarge);
    worker->start();
    ASSERT_TRUE(ProcessEventsUntil([&] { return worker.isNull(); }));
    EXPECT_EQ(receiver.wParamsOf(UpgradeMacroCompleteMessage()), QList<uintptr_t>{0});
    // An empty log shows that not one exchange took place before the refusal.
    EXPECT_TRUE(mouse->log().isEmpty());

    ASSERT_TRUE(WriteImageToDevice(encoder));
    // The written memory must be exactly what PackDeviceImage makes of the same encoder.
    EXPECT_EQ(mouse->memory(), *PackDeviceImage(encoder));
}

TEST(MacroDataTest, TheDumpIsSavedOnlyAfterAWholeRead)
{
    AppSandbox sandbox;
    sandbox.start();
    const QString dumpPath = DumpFilePath();
    // The dump goes to the application folder under a fixed name.
    ASSERT_EQ(dumpPath, App().appDir + QStringLiteral("MacroData.txt"));
    const QByteArray first = PatternImage(7);
    ScopedSimMouse mouse(startingWith(first));

    // A read that fails at the last block writes nothing.
    inject(*mouse, "unplug-read=1151");
    EXPECT_FALSE(ReadDeviceMemoryToFile(mouse.path()));
    EXPECT_FALSE(QFile::exists(dumpPath));

    // Plug undoes the unplug the fault caused, so the next read can run to the end.
    mouse->Plug();
    ASSERT_TRUE(ReadDeviceMemoryToFile(mouse.path()));
    const QByteArray saved = ReadBytes(dumpPath);
    EXPECT_EQ(saved, DumpText(first));

    // Nor does it touch the dump of an earlier read.
    ASSERT_TRUE(WriteDeviceImage(mouse.path(), PatternImage(8)));
    inject(*mouse, "unplug-read=1151");
    EXPECT_FALSE(ReadDeviceMemoryToFile(mouse.path()));
    EXPECT_EQ(ReadBytes(dumpPath), saved);
    // Only MacroData.txt may remain in the folder, hidden files included.
    EXPECT_EQ(QDir(App().appDir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("MacroData.txt")})
        << "no temporary file left behind";
}

TEST(MacroDataTest, WithoutAWritableProgramFolderTheDumpGoesToTheUserDataFolder)
{
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("user"));
    // A writable program folder keeps the dump. A program folder that does not exist sends it to
    // the user folder, which need not exist yet.
    EXPECT_EQ(MacroDataFilePath(dir.path() + QLatin1Char('/'), user), dir.filePath(QStringLiteral("MacroData.txt")));
    EXPECT_EQ(MacroDataFilePath(dir.filePath(QStringLiteral("missing/")), user),
              user + QStringLiteral("/MacroData.txt"));
}

// One table row: the text given to ParseSimFault and the step name the failure must report.
struct FaultCase {
    const char* fault;
    const char* failedStep;  // empty: the transfer succeeds despite the fault
};

// Lets gtest name each parameter by its fault text in test names and failure output.
void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.fault;
}

// A mouse that stays busy is given up on after seconds; shortened here.
class FaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    // Fails the test if the mouse noted any departure from the protocol, and lists every one.
    void expectHonest(const SimMouse& mouse) const
    {
        EXPECT_TRUE(mouse.violations().isEmpty()) << mouse.violations().join(QLatin1Char('\n')).toStdString();
    }
    // Kept as a member so the shortened limits apply from the fixture's construction to its
    // destruction, which covers the whole test body.
    const ScopedBusyLimits limits{std::chrono::milliseconds(1000), std::chrono::milliseconds(700)};
};

class WriteFaultTest : public FaultTest { };

TEST_P(WriteFaultTest, EndsAsTheTableSays)
{
    const QByteArray before = PatternImage(3);
    const QByteArray image = PatternImage(4);
    ScopedSimMouse mouse(startingWith(before));
    inject(*mouse, GetParam().fault);
    QString failedStep;
    const bool ok = WriteDeviceImage(mouse.path(), image, &failedStep);
    // An empty failedStep in the table means the write must succeed; the first character being
    // '\0' tests for that.
    EXPECT_EQ(ok, *GetParam().failedStep == '\0');
    EXPECT_EQ(failedStep, QLatin1String(GetParam().failedStep));
    if (ok) {
        EXPECT_EQ(mouse->memory(), image);
    } else if (failedStep == QLatin1String("OpenMemoryAccess")) {
        EXPECT_EQ(mouse->memory(), before) << "nothing erased";
    }
    expectHonest(*mouse);
}

// The two busy rows end in success: the transfer outlasts a few busy replies.
INSTANTIATE_TEST_SUITE_P(
    Faults, WriteFaultTest,
    ::testing::Values(FaultCase{"access=FE", "OpenMemoryAccess"}, FaultCase{"access=FD", "OpenMemoryAccess"},
                      FaultCase{"set-fail=1", "OpenMemoryAccess"}, FaultCase{"echo=0x04", "EraseMemory"},
                      FaultCase{"get-fail=2", "EraseMemory"}, FaultCase{"stuck=0x04", "EraseMemory"},
                      FaultCase{"set-fail=3", "WriteMemory"}, FaultCase{"set-fail=200", "WriteMemory"},
                      FaultCase{"get-fail=300", "WriteMemory"}, FaultCase{"unplug-write=700", "WriteMemory"},
                      FaultCase{"verify-sum", "VerifyMemory"}, FaultCase{"echo=0x06", "VerifyMemory"},
                      FaultCase{"busy=0x05:3", ""}, FaultCase{"busy=0x04:5", ""}));

class ReadFaultTest : public FaultTest { };

TEST_P(ReadFaultTest, EndsAsTheTableSays)
{
    const QByteArray image = PatternImage(5);
    ScopedSimMouse mouse(startingWith(image));
    inject(*mouse, GetParam().fault);
    QString failedStep;
    // An empty progress callback; only the result and the failed step are checked.
    const auto read = ReadDeviceMemory(mouse.path(), {}, &failedStep);
    EXPECT_EQ(read.has_value(), *GetParam().failedStep == '\0');
    EXPECT_EQ(failedStep, QLatin1String(GetParam().failedStep));
    if (read) {
        EXPECT_EQ(*read, image);
    }
    expectHonest(*mouse);
}

// unplug-read at 0 and at 1151 cover the first and last block, since block numbers run 0 to
// kBlockCount - 1.
INSTANTIATE_TEST_SUITE_P(Faults, ReadFaultTest,
                         ::testing::Values(FaultCase{"access=FE", "OpenMemoryAccess"},
                                           FaultCase{"echo=0x02", "OpenMemoryAccess"},
                                           FaultCase{"echo=0x08", "ReadMemory"}, FaultCase{"stuck=0x08", "ReadMemory"},
                                           FaultCase{"get-fail=500", "ReadMemory"},
                                           FaultCase{"unplug-read=1151", "ReadMemory"},
                                           FaultCase{"unplug-read=0", "ReadMemory"}, FaultCase{"busy=0x08:2", ""},
                                           FaultCase{"busy=0x02:4", ""}));

}  // namespace
