// The write and read sequences against the simulated mouse: the memory ends
// up byte for byte as sent, the commands come in order, progress runs 0..99,
// and every injected fault ends in a plain failure naming its step.
#include <gtest/gtest.h>

#include <QPointer>

#include "device/DeviceMessages.h"
#include "device/DeviceTestSupport.h"
#include "device/MemoryTransfer.h"
#include "device/Thread_upgradmacro.h"
#include "sim/SimFaults.h"
#include "sim/SimRegistry.h"

using namespace tarvox;

namespace {

void inject(SimMouse& mouse, const char* spec)
{
    QString error;
    const auto fault = ParseSimFault(QLatin1String(spec), &error);
    ASSERT_TRUE(fault) << error.toStdString();
    mouse.InjectFault(*fault);
}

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
    QPointer<TUpgradeMacro> worker = new TUpgradeMacro(&receiver, mouse.path(), image);
    worker->start();
    ASSERT_TRUE(ProcessEventsUntil([&] { return worker.isNull(); }));
    EXPECT_EQ(receiver.wParamsOf(UpgradeMacroCompleteMessage()), QList<uintptr_t>{1});
    EXPECT_EQ(mouse->memory(), image);
    EXPECT_FALSE(mouse->accessOpen()) << "the end command closes the memory";

    QStringList expected{QStringLiteral("02/0"), QStringLiteral("04/0"), QStringLiteral("05/0")};
    for (int i = 0; i < kBlockCount; ++i)
        expected.append(QStringLiteral("block"));
    expected += QStringList{QStringLiteral("06/0"), QStringLiteral("05/1")};
    QStringList order = LogSummary(mouse->log());
    order.removeAll(QStringLiteral("get"));
    EXPECT_EQ(order, expected);

    QList<int> progress;
    const auto read = ReadDeviceMemory(mouse.path(), [&](int percent) { progress.append(percent); });
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, image);
    ASSERT_EQ(progress.size(), kBlockCount);
    EXPECT_EQ(progress.first(), 0);
    EXPECT_EQ(progress.last(), 99);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(mouse->violations().isEmpty()) << mouse->violations().join(QLatin1Char('\n')).toStdString();
}

TEST(MemoryTransferTest, ProgressFollowsTheBlockAddress)
{
    // (a - 0xD800) * 100 / 73,727. The block at 0x16800 gives 50 by this
    // formula (36,864 * 100 / 73,727 = 50.0007); 49 is the block before it.
    const std::vector<std::pair<uint32_t, int>> cases = {
        {0xD800, 0}, {0xD840, 0}, {0x167C0, 49}, {0x16800, 50}, {0x1F500, 98}, {0x1F540, 99}, {0x1F7C0, 99}};
    for (const auto& [address, percent] : cases)
        EXPECT_EQ(ReadProgressPercent(address), percent) << std::hex << address;
}

TEST(MemoryTransferTest, ARefusedImageFailsWithoutTouchingTheMouse)
{
    EnsureTestApplication();
    ScopedSimMouse mouse(SimMouseConfig{});
    MessageLog receiver;
    QPointer<TUpgradeMacro> worker = new TUpgradeMacro(&receiver, mouse.path(), QByteArray());
    worker->start();
    ASSERT_TRUE(ProcessEventsUntil([&] { return worker.isNull(); }));
    EXPECT_EQ(receiver.wParamsOf(UpgradeMacroCompleteMessage()), QList<uintptr_t>{0});
    EXPECT_TRUE(mouse->log().isEmpty());
}

struct FaultCase {
    const char* fault;
    const char* failedStep;  // empty: the transfer succeeds despite the fault
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.fault;
}

class WriteFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(WriteFaultTest, EndsAsTheTableSays)
{
    const QByteArray before = PatternImage(3);
    const QByteArray image = PatternImage(4);
    ScopedSimMouse mouse(startingWith(before));
    inject(*mouse, GetParam().fault);
    QString failedStep;
    const bool ok = WriteDeviceImage(mouse.path(), image, &failedStep);
    EXPECT_EQ(ok, *GetParam().failedStep == '\0');
    EXPECT_EQ(failedStep, QLatin1String(GetParam().failedStep));
    if (ok) {
        EXPECT_EQ(mouse->memory(), image);
    } else if (failedStep == QLatin1String("OpenMemoryAccess")) {
        EXPECT_EQ(mouse->memory(), before) << "nothing erased";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WriteFaultTest,
    ::testing::Values(FaultCase{"access=FE", "OpenMemoryAccess"}, FaultCase{"access=FD", "OpenMemoryAccess"},
                      FaultCase{"set-fail=1", "OpenMemoryAccess"}, FaultCase{"echo=0x04", "EraseMemory"},
                      FaultCase{"get-fail=2", "EraseMemory"}, FaultCase{"stuck=0x04", "EraseMemory"},
                      FaultCase{"set-fail=3", "WriteMemory"}, FaultCase{"set-fail=200", "WriteMemory"},
                      FaultCase{"get-fail=300", "WriteMemory"}, FaultCase{"unplug-write=700", "WriteMemory"},
                      FaultCase{"verify-sum", "VerifyMemory"}, FaultCase{"echo=0x06", "VerifyMemory"},
                      FaultCase{"busy=0x05:3", ""}, FaultCase{"busy=0x04:5", ""}));

class ReadFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ReadFaultTest, EndsAsTheTableSays)
{
    const QByteArray image = PatternImage(5);
    ScopedSimMouse mouse(startingWith(image));
    inject(*mouse, GetParam().fault);
    QString failedStep;
    const auto read = ReadDeviceMemory(mouse.path(), {}, &failedStep);
    EXPECT_EQ(read.has_value(), *GetParam().failedStep == '\0');
    EXPECT_EQ(failedStep, QLatin1String(GetParam().failedStep));
    if (read) {
        EXPECT_EQ(*read, image);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReadFaultTest,
    ::testing::Values(FaultCase{"access=FE", "OpenMemoryAccess"}, FaultCase{"echo=0x02", "OpenMemoryAccess"},
                      FaultCase{"echo=0x08", "ReadMemory"}, FaultCase{"stuck=0x08", "ReadMemory"},
                      FaultCase{"get-fail=500", "ReadMemory"}, FaultCase{"unplug-read=1151", "ReadMemory"},
                      FaultCase{"unplug-read=0", "ReadMemory"}, FaultCase{"busy=0x08:2", ""},
                      FaultCase{"busy=0x02:4", ""}));

}  // namespace
