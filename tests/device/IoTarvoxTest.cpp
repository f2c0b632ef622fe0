// The command protocol against the simulated mouse: request bytes, the
// handshakes and their bounds, echo checks, the write sum and block range.
#include <gtest/gtest.h>

#include <functional>

#include "device/DeviceTestSupport.h"
#include "device/Io_tarvox.h"
#include "device/SafeWrite.h"
#include "sim/SimFaults.h"
#include "sim/SimPaths.h"
#include "sim/SimRegistry.h"

using namespace tarvox;

namespace {

class TarvoxTest : public ::testing::Test {
protected:
    void inject(const QString& text)
    {
        QString error;
        // The fault text must parse; otherwise the parser's error text is printed with the
        // failure.
        const auto fault = ParseSimFault(text, &error);
        ASSERT_TRUE(fault) << error.toStdString();
        sim->InjectFault(*fault);
    }
    void expectHonest() const
    {
        // Violations are protocol rules the simulated mouse saw broken; they are joined one per
        // line so every broken rule shows in the failure.
        EXPECT_TRUE(sim->violations().isEmpty()) << sim->violations().join(QLatin1Char('\n')).toStdString();
    }
    QStringList summary() const { return LogSummary(sim->log()); }

    // Declared before `path`, which is initialised from it; members are built in declaration
    // order, so swapping the two would read an unbuilt `sim`.
    ScopedSimMouse sim{SimMouseConfig{}};
    const QString path = sim.path();
};

using Operation = std::function<bool(const QString&)>;

// These wrappers fit out-parameter calls to the common Operation signature and discard the value
// read.
bool queryProfile(const QString& path)
{
    int profile = -1;
    return GetActiveProfile(path, profile);
}

bool queryReady(const QString& path)
{
    int value = -1;
    return QueryDeviceReady(path, value);
}

bool queryFirmware(const QString& path)
{
    uint16_t version = 0;
    return ReadFirmwareVersion(path, version);
}

bool readAll(const QString& path)
{
    // An empty callback: the read runs without consuming any blocks.
    return ReadMemory(path, {});
}

TEST_F(TarvoxTest, EveryCommandSendsTheBytesOfItsTable)
{
    struct Case {
        const char* name;
        bool needsAccess;
        Operation run;
        std::vector<uint8_t> bytes;  // request bytes 0..12; the rest are zero
    };
    const std::vector<Case> cases = {
        {"OpenMemoryAccess", false, OpenMemoryAccess, {0, 0x02, 0xAA, 0x55, 0, 0x14, 0x9E, 0x3C, 0x5A}},
        {"ReadFirmwareVersion", false, queryFirmware, {0, 0x03, 0xAA, 0x55, 0}},
        {"EraseMemory", true, EraseMemory, {0, 0x04, 0xAA, 0x55, 0, 0x00, 0xD8, 0, 0, 0xFF, 0xF7, 0x01, 0}},
        {"ReadMemory", true, readAll, {0, 0x08, 0xAA, 0x55, 0, 0x00, 0xD8, 0, 0, 0xFF, 0xF7, 0x01, 0}},
        {"GetActiveProfile", false, queryProfile, {0, 0x80, 0xAA, 0x55, 0}},
        {"SetActiveProfile",
         false,
         [](const QString& p) { return SetActiveProfile(p, 2, 3); },
         {0, 0x80, 0xAA, 0x55, 1, 2, 3}},
        {"QueryDeviceReady", false, queryReady, {0, 0x81, 0xAA, 0x55, 1}},
        {"SignalApply", false, [](const QString& p) { return SignalApply(p, 1); }, {0, 0x82, 0xAA, 0x55, 1, 1}},
        {"SignalRecording", false, [](const QString& p) { return SignalRecording(p, 0); }, {0, 0x84, 0xAA, 0x55, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Memory commands need access opened first. The log is cleared afterwards, so the first
        // entry is the command under test.
        if (c.needsAccess) {
            ASSERT_TRUE(OpenMemoryAccess(path));
        }
        sim->ClearLog();
        ASSERT_TRUE(c.run(path));
        const QList<SimLogEntry> log = sim->log();
        ASSERT_FALSE(log.isEmpty());
        // Zero-initialised, so request bytes beyond those listed must be zero too.
        FeatureReport expected{};
        std::copy(c.bytes.begin(), c.bytes.end(), expected.begin());
        EXPECT_EQ(log.first().kind, SimLogEntry::Kind::Command);
        EXPECT_EQ(log.first().sent, expected);
        expectHonest();
    }
    // Only SetActiveProfile(2, 3), SignalApply(1) and SignalRecording(0) in the table change this
    // state, each once.
    EXPECT_EQ(sim->activeProfile(), 2);
    EXPECT_EQ(sim->dpiLevel(), 3);
    EXPECT_EQ(sim->applySignals(), QList<uint8_t>{1});
    EXPECT_EQ(sim->recordingSignals(), QList<uint8_t>{0});
}

TEST_F(TarvoxTest, BusyAnswersAreWaitedOutByEachHandshake)
{
    struct Case {
        const char* fault;
        bool needsAccess;
        Operation run;
        QStringList exchanges;  // the log after the operation
    };
    const QStringList get(QStringLiteral("get"));
    // Builds n "get" items, matching LogSummary's expansion of merged get-features.
    const auto gets = [&](int n) {
        QStringList list;
        for (int i = 0; i < n; ++i)
            list += get;
        return list;
    };
    const QString profileQuery = QStringLiteral("80/0");
    // The number after the colon is how many busy answers the command gets. For 0x02:3 there is
    // one request, then three busy polls and a final done poll, giving four gets. For 0x80:250
    // there are 251 gets in all (250 busy plus the answer), split 101, 101 and 49 by the two
    // resends.
    const std::vector<Case> cases = {
        // Polls with the header until the status is no longer busy.
        {"busy=0x02:3", false, OpenMemoryAccess, QStringList{QStringLiteral("02/0")} + gets(4)},
        // The erase: three get-features after the request, the polls repeating it.
        {"busy=0x04:2", true, EraseMemory, QStringList{QStringLiteral("04/0")} + gets(3)},
        // The read start: the whole transaction again while busy.
        {"busy=0x08:2", true, readAll,
         QStringList{QStringLiteral("08/0")} + get + QStringList{QStringLiteral("08/0")} + get
             + QStringList{QStringLiteral("08/0")} + gets(1 + kBlockCount)},
        // The profile query: the request again after every 100 busy polls, three for 250.
        {"busy=0x80:250", false, queryProfile,
         QStringList{profileQuery} + gets(101) + QStringList{profileQuery} + gets(101) + QStringList{profileQuery}
             + gets(49)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        if (c.needsAccess) {
            ASSERT_TRUE(OpenMemoryAccess(path));
        }
        sim->ClearLog();
        // Injected after ClearLog, so the expected exchanges start with the request under test.
        inject(QLatin1String(c.fault));
        EXPECT_TRUE(c.run(path));
        EXPECT_EQ(summary(), c.exchanges);
        expectHonest();
    }
}

TEST_F(TarvoxTest, QueriesReturnTheAnswerBytes)
{
    int profile = -1;
    int ready = -1;
    uint16_t version = 0;
    sim->SwitchProfile(3);
    // The simulated mouse answers the ready query with 7; the version 0x0108 checked below needs
    // no setup here.
    inject(QStringLiteral("ready=7"));
    ASSERT_TRUE(GetActiveProfile(path, profile));
    ASSERT_TRUE(QueryDeviceReady(path, ready));
    ASSERT_TRUE(ReadFirmwareVersion(path, version));
    EXPECT_EQ(profile, 3);
    EXPECT_EQ(ready, 7);
    EXPECT_EQ(version, 0x0108);
}

TEST_F(TarvoxTest, AWrongEchoFailsEvenWithTheDoneStatus)
{
    // Each fault makes the named command's answer echo the wrong command, even though its status
    // reads as done.
    const std::vector<std::pair<const char*, Operation>> cases = {
        {"echo=0x02", OpenMemoryAccess},
        {"echo=0x80", queryProfile},
        {"echo=0x81", queryReady},
        {"echo=0x03", queryFirmware},
    };
    for (const auto& [fault, run] : cases) {
        SCOPED_TRACE(fault);
        inject(QLatin1String(fault));
        EXPECT_FALSE(run(path));
        // Cleared after each case so the next command is judged without the previous fault.
        inject(QStringLiteral("clear"));
    }
    int profile = -1;
    inject(QStringLiteral("echo=0x80"));
    EXPECT_FALSE(GetActiveProfile(path, profile));
    // The same failure with a real out value shows the value is written only on success.
    EXPECT_EQ(profile, -1) << "a failed query leaves its out value alone";
}

TEST_F(TarvoxTest, OnlyTheTwoFailureStatusesRefuseMemoryAccess)
{
    // Of these access statuses, only FE and FD refuse; any other value, including 00, opens
    // access.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"FA", true}, {"FE", false}, {"FD", false}, {"00", true}, {"12", true},
    };
    for (const auto& [status, opens] : cases) {
        SCOPED_TRACE(status);
        inject(QStringLiteral("access=") + QLatin1String(status));
        EXPECT_EQ(OpenMemoryAccess(path), opens);
    }
}

TEST_F(TarvoxTest, ADeviceThatStaysBusyIsGivenUp)
{
    // The memory limits are seconds long; shortened here, the rule is the same.
    const ScopedBusyLimits limits(std::chrono::milliseconds(300), std::chrono::milliseconds(200));
    const std::vector<std::tuple<const char*, bool, Operation>> cases = {
        {"stuck=0x80", false, queryProfile},  // a number of sends, not a time
        {"stuck=0x04", true, EraseMemory},  // the limit of the erase
        {"stuck=0x08", true, readAll},  // the limit of the other memory commands
    };
    for (const auto& [fault, needsAccess, run] : cases) {
        SCOPED_TRACE(fault);
        if (needsAccess) {
            ASSERT_TRUE(OpenMemoryAccess(path));
        }
        sim->ClearLog();
        inject(QLatin1String(fault));
        EXPECT_FALSE(run(path));
        EXPECT_EQ(LastDeviceFault().kind, DeviceFault::Kind::StayedBusy);
        // Busy polls are merged in the log, so a stuck device cannot flood it.
        EXPECT_LT(sim->log().size(), 1000);
        inject(QStringLiteral("clear"));
    }
}

TEST(TarvoxTimingTest, TheProfileQueryCountsSendsAtTheRealMousesPace)
{
    // At 1 ms per exchange 250 busy answers take longer than any short time
    // limit; the query still sends three times and succeeds.
    SimMouseConfig config;
    config.name = QStringLiteral("paced");
    // The 1 ms latency per exchange makes the 250 busy answers take over a quarter second, so a
    // short time limit would have cut the query off.
    config.latency = std::chrono::milliseconds(1);
    ScopedSimMouse sim(config);
    QString error;
    sim->InjectFault(*ParseSimFault(QStringLiteral("busy=0x80:250"), &error));
    sim->SwitchProfile(2);
    int profile = -1;
    ASSERT_TRUE(GetActiveProfile(sim.path(), profile));
    EXPECT_EQ(profile, 2);
    EXPECT_EQ(CommandOrder(sim->log()), QStringList(3, QStringLiteral("80/0")));

    // A mouse busy for good is given up after five sends.
    sim->InjectFault(*ParseSimFault(QStringLiteral("stuck=0x80"), &error));
    // Cleared after the fault, so only the failing query's sends are counted.
    sim->ClearLog();
    EXPECT_FALSE(GetActiveProfile(sim.path(), profile));
    EXPECT_EQ(CommandOrder(sim->log()).size(), kProfileQueryRequestLimit);
    EXPECT_TRUE(sim->violations().isEmpty()) << sim->violations().join(QLatin1Char('\n')).toStdString();
}

TEST_F(TarvoxTest, WriteSumLeavesOutTheChecksumWordAndBlocksEndAt0x1F7C0)
{
    // Only bytes 2, the midpoint and the last byte are nonzero outside the checksum word, so the
    // expected sum is 7 + 9 + 200 = 216.
    std::vector<uint8_t> image(kMemorySize, 0);
    image[0] = 0xFF;  // the checksum word: not counted
    image[1] = 0xFF;
    image[2] = 7;
    image[kMemorySize - 1] = 9;
    image[kMemorySize / 2] = 200;
    uint16_t sum = 0;
    QList<uint32_t> written;
    ASSERT_TRUE(OpenMemoryAccess(path));
    ASSERT_TRUE(EraseMemory(path));
    // The callback is called once per block with its start address, giving the range checked
    // below.
    ASSERT_TRUE(WriteMemory(path, image, sum, [&](uint32_t address) { written.append(address); }));
    EXPECT_EQ(sum, 7 + 9 + 200);
    EXPECT_TRUE(VerifyMemory(path, sum));
    // A sum off by one must fail verification, so VerifyMemory really compares the sum.
    EXPECT_FALSE(VerifyMemory(path, static_cast<uint16_t>(sum + 1)));
    ASSERT_EQ(written.size(), kBlockCount);
    EXPECT_EQ(written.first(), 0xD800u);
    EXPECT_EQ(written.last(), 0x1F7C0u);

    QList<uint32_t> read;
    // Access is opened again before the read, which then reports blocks at the same addresses in
    // the same order as the write.
    ASSERT_TRUE(OpenMemoryAccess(path));
    ASSERT_TRUE(ReadMemory(path, [&](uint32_t address, std::span<const uint8_t>) { read.append(address); }));
    EXPECT_EQ(read, written);
    expectHonest();
}

TEST_F(TarvoxTest, BadArgumentsAreRefusedWithoutTraffic)
{
    // Each case breaks an argument rule: profile and DPI level outside 0..3, a report length of
    // 66, a block starting at 40 that runs past the 100 bytes of data, and an image whose size is
    // not the memory size.
    const std::vector<std::pair<const char*, Operation>> cases = {
        {"profile 4", [](const QString& p) { return SetActiveProfile(p, 4, 0); }},
        {"profile -1", [](const QString& p) { return SetActiveProfile(p, -1, 0); }},
        {"DPI level 4", [](const QString& p) { return SetActiveProfile(p, 0, 4); }},
        {"report length 66",
         [](const QString& p) { return SendCommand(p, 66, MakeCommandHeader(kCmdDeviceReady, 1)); }},
        {"block outside the data",
         [](const QString& p) {
             const std::vector<uint8_t> data(100);
             return WriteRawBlock(p, data, 40, kReportLength);
         }},
        {"image of another size",
         [](const QString& p) {
             uint16_t sum = 0;
             return WriteMemory(p, std::vector<uint8_t>(100), sum);
         }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(run(path));
    }
    // A single empty log after all cases shows that no case sent anything before refusing.
    EXPECT_TRUE(sim->log().isEmpty());
}

TEST_F(TarvoxTest, TheMouseCollectionTakesNoCommands)
{
    int value = -1;
    // The simulated mouse's mouse interface, not the command path the fixture uses.
    const QString mouseCollection = SimInterfacePath(sim->name(), SimMouse::kMouseInterface);
    EXPECT_FALSE(QueryDeviceReady(mouseCollection, value));
    // Said as it is, not as a mouse that stopped answering.
    EXPECT_TRUE(DeviceFailureText(mouseCollection, QStringLiteral("ReadMemory"))
                    .startsWith(QLatin1String("this interface of the mouse takes no commands (the mouse collection)")));
    // After Unplug, the fixture's command path reports the unplug rather than a generic failure.
    sim->Unplug();
    EXPECT_EQ(DeviceFailureText(path, QStringLiteral("ReadMemory")),
              QStringLiteral("the mouse was unplugged during the read of its memory"));
}

}  // namespace
