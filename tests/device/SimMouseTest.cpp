// The simulated mouse holds the program to the protocol: it refuses what a
// device would refuse and notes every departure from the handshakes.
#include <gtest/gtest.h>

#include <thread>

#include "device/DeviceTestSupport.h"
#include "device/ExchangeStats.h"
#include "device/Io_hid.h"
#include "device/Io_tarvox.h"
#include "sim/SimCommands.h"
#include "sim/SimFaults.h"
#include "sim/SimRegistry.h"

using namespace tarvox;

namespace {

TEST(SimFaultTest, TextsAreParsedOrRefusedWithAReason)
{
    using Kind = SimFault::Kind;
    struct Case {
        const char* text;
        bool valid;
        Kind kind;
        int command;
        int count;
    };
    // A valid text gives a kind, a command byte and a count. Commands take hex or decimal (128 is
    // 0x80), and for access the status byte goes into count. The refusals: busy without a count, a
    // command past one byte, a non-number, set-fail 0, unplug-write past block 1151, access=FB
    // where FD is accepted, a value on verify-sum, and an unknown word.
    const std::vector<Case> cases = {
        {"busy=0x04:2", true, Kind::Busy, 0x04, 2},
        {"busy=128:250", true, Kind::Busy, 0x80, 250},
        {"stuck=0x80", true, Kind::Stuck, 0x80, 0},
        {"echo=0x06", true, Kind::WrongEcho, 0x06, 0},
        {"set-fail=12", true, Kind::SetFail, 0, 12},
        {"get-fail=0x10", true, Kind::GetFail, 0, 16},
        {"unplug-write=1151", true, Kind::UnplugWrite, 0, 1151},
        {"unplug-read=0", true, Kind::UnplugRead, 0, 0},
        {"verify-sum", true, Kind::VerifySum, 0, 0},
        {"access=FD", true, Kind::AccessStatus, 0, 0xFD},
        {"ready=0", true, Kind::Ready, 0, 0},
        {"clear", true, Kind::Clear, 0, 0},
        {"busy=0x04", false, Kind::Clear, 0, 0},
        {"busy=0x100:1", false, Kind::Clear, 0, 0},
        {"stuck=zz", false, Kind::Clear, 0, 0},
        {"set-fail=0", false, Kind::Clear, 0, 0},
        {"unplug-write=1152", false, Kind::Clear, 0, 0},
        {"access=FB", false, Kind::Clear, 0, 0},
        {"verify-sum=1", false, Kind::Clear, 0, 0},
        {"melt", false, Kind::Clear, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        const auto fault = ParseSimFault(QLatin1String(c.text), &error);
        ASSERT_EQ(fault.has_value(), c.valid) << error.toStdString();
        if (c.valid) {
            EXPECT_EQ(fault->kind, c.kind);
            EXPECT_EQ(fault->command, c.command);
            EXPECT_EQ(fault->count, c.count);
        } else {
            // Each refusal quotes the offending text; the kind fields of invalid rows are never
            // read.
            EXPECT_TRUE(error.contains(QLatin1String(c.text))) << error.toStdString();
        }
    }
}

class SimChecksTest : public ::testing::Test {
protected:
    // Sends a full kReportLength feature report as it stands; get reads a reply of the same length
    // into report.
    bool set(const FeatureReport& report) { return HidWriteFeature(sim.path(), report.data(), kReportLength); }
    bool get(FeatureReport& report) { return HidReadFeature(sim.path(), report.data(), kReportLength); }
    // A zeroed report that starts with the header; each case then breaks single bytes to make it
    // malformed.
    static FeatureReport request(const CommandHeader& header)
    {
        FeatureReport report{};
        std::copy(header.begin(), header.end(), report.begin());
        return report;
    }
    // True if any noted violation contains words, whatever else was noted.
    bool noted(const QString& words) const
    {
        const QStringList violations = sim->violations();
        return std::any_of(violations.begin(), violations.end(), [&](const QString& v) { return v.contains(words); });
    }

    ScopedSimMouse sim{SimMouseConfig{}};
};

TEST_F(SimChecksTest, MalformedRequestsAreRefused)
{
    struct Case {
        const char* name;
        std::function<FeatureReport()> build;
        const char* violation;
    };
    const std::vector<Case> cases = {
        {"report id 1",
         [] {
             // Each malformed case starts from a well-formed ready query and breaks one byte: the
             // report id at 0, the marker at 3, or byte 40 after the header.
             auto r = request(MakeCommandHeader(kCmdDeviceReady, 1));
             r[0] = 1;
             return r;
         },
         "report id"},
        {"no marker",
         [] {
             auto r = request(MakeCommandHeader(kCmdDeviceReady, 1));
             r[3] = 0x56;
             return r;
         },
         "marker"},
        {"stray byte",
         [] {
             auto r = request(MakeCommandHeader(kCmdDeviceReady, 1));
             r[40] = 1;
             return r;
         },
         "stray bytes"},
        {"unknown command", [] { return request(MakeCommandHeader(0x07, 0)); }, "unknown command"},
        {"erase without range", [] { return request(MakeCommandHeader(kCmdEraseMemory, 0)); }, "wrong memory range"},
        {"profile 5",
         [] {
             auto r = request(MakeCommandHeader(kCmdActiveProfile, 1));
             r[5] = 5;
             return r;
         },
         "out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(set(c.build()));
        EXPECT_TRUE(noted(QLatin1String(c.violation))) << sim->violations().join(QLatin1Char('\n')).toStdString();
    }
    // A 64-byte write, shorter than the full report the mouse expects, must fail too.
    const FeatureReport shortReport{};
    EXPECT_FALSE(HidWriteFeature(sim.path(), shortReport.data(), 64));
}

TEST_F(SimChecksTest, MemoryCommandsOutOfOrderFailAndAreNoted)
{
    // The access constant is checked; the memory stays closed without it.
    FeatureReport open = request(MakeCommandHeader(kCmdOpenMemoryAccess, 0));
    // Any constant but the expected one, so the reply carries kStatusFailFE.
    PutLe32(open, kPosParam1, 0x12345678);
    FeatureReport reply = open;
    ASSERT_TRUE(set(open));
    ASSERT_TRUE(get(reply));
    EXPECT_EQ(ReplyStatus(reply), kStatusFailFE);
    EXPECT_TRUE(noted(QStringLiteral("wrong constant")));
    // With the memory closed, each later step fails and notes its own reason for being out of
    // order.
    EXPECT_FALSE(EraseMemory(sim.path()));
    EXPECT_TRUE(noted(QStringLiteral("erase without memory access")));
    EXPECT_FALSE(EndMemoryWrite(sim.path()));
    EXPECT_TRUE(noted(QStringLiteral("write ended before all blocks")));
    EXPECT_FALSE(VerifyMemory(sim.path(), 0));
    EXPECT_TRUE(noted(QStringLiteral("verify before the write")));
    // The default configuration's memory is all 0xFF, so any erase or write would show here.
    EXPECT_EQ(sim->memory(), QByteArray(kMemorySize, '\xFF')) << "nothing was erased or written";
}

TEST_F(SimChecksTest, PollsThatDepartFromTheHandshakeAreNoted)
{
    QString error;
    // Busy faults on the erase and read-start commands make the program follow up on each. The
    // kind of follow-up is what gets checked.
    sim->InjectFault(*ParseSimFault(QStringLiteral("busy=0x04:1"), &error));
    sim->InjectFault(*ParseSimFault(QStringLiteral("busy=0x08:1"), &error));
    ASSERT_TRUE(OpenMemoryAccess(sim.path()));
    FeatureReport reply{};

    // Erase is polled with its whole request; a header-only poll is wrong.
    ASSERT_TRUE(TransactCommand(sim.path(), kReportLength, reply, MakeRangeRequest(kCmdEraseMemory, 0)));
    ASSERT_TRUE(PollCommand(sim.path(), kReportLength, reply, MakeCommandHeader(kCmdEraseMemory, 0)));
    EXPECT_TRUE(noted(QStringLiteral("poll of command 0x04")));

    // The read start is sent again while busy, not polled.
    ASSERT_TRUE(TransactCommand(sim.path(), kReportLength, reply, MakeRangeRequest(kCmdReadMemory, 0)));
    ASSERT_TRUE(PollCommand(sim.path(), kReportLength, reply, MakeCommandHeader(kCmdReadMemory, 0)));
    EXPECT_TRUE(noted(QStringLiteral("polled instead of sent again")));
}

TEST_F(SimChecksTest, RepliesReadBeforeTheProtocolsWaitsAreNoted)
{
    // The reply to a command comes 100 ms after it at the earliest.
    FeatureReport reply = request(MakeCommandHeader(kCmdDeviceReady, 1));
    // A set, then a get with no wait between them, so the reply is read too soon. This is the only
    // violation expected.
    ASSERT_TRUE(set(reply));
    ASSERT_TRUE(get(reply));
    ASSERT_EQ(sim->violations().size(), 1);
    EXPECT_TRUE(sim->violations()[0].startsWith(QLatin1String("reply to command 0x81 read")))
        << sim->violations()[0].toStdString();

    // A block is polled 2 ms after it at the earliest.
    sim->ClearLog();
    ASSERT_TRUE(OpenMemoryAccess(sim.path()));
    ASSERT_TRUE(EraseMemory(sim.path()));
    ASSERT_TRUE(TransactCommand(sim.path(), kReportLength, reply, MakeRangeRequest(kCmdWriteMemory, 0)));
    const std::vector<uint8_t> image(kMemorySize, 0x11);
    ASSERT_TRUE(WriteRawBlock(sim.path(), image, 0, kReportLength));
    // The poll follows the block with no wait, which breaks the block's minimum gap.
    ASSERT_TRUE(PollCommand(sim.path(), kReportLength, reply, MakeCommandHeader(kCmdWriteMemory, 0)));
    ASSERT_EQ(sim->violations().size(), 1);
    EXPECT_TRUE(sim->violations()[0].startsWith(QLatin1String("poll of block 0 read")))
        << sim->violations()[0].toStdString();
}

// Writes the image's blocks as WriteMemory does, leaving out the poll after
// block `unpolled` (-1: none).
void writeBlocks(const QString& path, int unpolled)
{
    FeatureReport reply{};
    const std::vector<uint8_t> image(kMemorySize, 0x22);
    ASSERT_TRUE(TransactCommand(path, kReportLength, reply, MakeRangeRequest(kCmdWriteMemory, 0)));
    // block * kBlockSize is the byte offset of each block; block 7 starts at 7 * kBlockSize.
    for (int block = 0; block < kBlockCount; ++block) {
        ASSERT_TRUE(WriteRawBlock(path, image, static_cast<size_t>(block) * kBlockSize, kReportLength));
        // The prescribed wait comes before every poll, so only a skipped poll gets noted.
        WaitPrescribed(kBlockWait);
        if (block != unpolled) {
            ASSERT_TRUE(PollCommand(path, kReportLength, reply, MakeCommandHeader(kCmdWriteMemory, 0)));
        }
    }
}

TEST_F(SimChecksTest, SkippedStepsOfAWriteOrReadAreNoted)
{
    struct Case {
        const char* name;
        bool erase;
        std::function<void(const QString&)> run;
        QString violation;  // empty: none
    };
    const std::vector<Case> cases = {
        {"the whole sequence", true,
         [](const QString& p) {
             writeBlocks(p, -1);
             // The sum expected here is 0x22 times (kMemorySize - 2), cut to 16 bits by the cast.
             EXPECT_TRUE(VerifyMemory(p, static_cast<uint16_t>(0x22 * (kMemorySize - 2))));
             EXPECT_TRUE(EndMemoryWrite(p));
         },
         QString()},
        {"end without verify", true,
         [](const QString& p) {
             writeBlocks(p, -1);
             EXPECT_TRUE(EndMemoryWrite(p));
         },
         QStringLiteral("write ended without a verify")},
        {"last block not polled", true,
         [](const QString& p) {
             // Skips the poll after the last block, index kBlockCount - 1, which the mouse reports
             // as block 1151.
             writeBlocks(p, kBlockCount - 1);
             // The verify result is ignored; only the note about the unpolled block matters.
             VerifyMemory(p, 0);
         },
         QStringLiteral("block 1151 was not polled")},
        {"a block not polled before the next", true,
         [](const QString& p) { writeBlocks(p, 7); },
         QStringLiteral("block 8 sent before block 7 was polled")},
        {"a block read too many", false,
         [](const QString& p) {
             // ReadMemory takes every block, so one more raw read asks for a block that does not
             // exist.
             EXPECT_TRUE(ReadMemory(p, {}));
             FeatureReport reply{};
             EXPECT_TRUE(ReadRawReport(p, kReportLength, reply));
         },
         QStringLiteral("block read after the last block")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens access afresh and erases if it writes. Then it clears the log, so only
        // its own violations count.
        ASSERT_TRUE(OpenMemoryAccess(sim.path()));
        if (c.erase) {
            ASSERT_TRUE(EraseMemory(sim.path()));
        }
        sim->ClearLog();
        c.run(sim.path());
        // Each case expects exactly one violation or none at all.
        EXPECT_EQ(sim->violations(), c.violation.isEmpty() ? QStringList() : QStringList{c.violation});
    }
}

TEST_F(SimChecksTest, AnAbandonedWriteDoesNotWedgeTheMouse)
{
    FeatureReport reply{};
    const std::vector<uint8_t> image(kMemorySize, 0x33);
    // A memory access right away ends block mode: the restore path.
    ASSERT_TRUE(OpenMemoryAccess(sim.path()));
    ASSERT_TRUE(EraseMemory(sim.path()));
    ASSERT_TRUE(TransactCommand(sim.path(), kReportLength, reply, MakeRangeRequest(kCmdWriteMemory, 0)));
    ASSERT_TRUE(WriteRawBlock(sim.path(), image, 0, kReportLength));
    ASSERT_TRUE(OpenMemoryAccess(sim.path()));
    EXPECT_TRUE(ReadMemory(sim.path(), {}));

    // Any command after a pause is a command again.
    ASSERT_TRUE(OpenMemoryAccess(sim.path()));
    ASSERT_TRUE(EraseMemory(sim.path()));
    ASSERT_TRUE(TransactCommand(sim.path(), kReportLength, reply, MakeRangeRequest(kCmdWriteMemory, 0)));
    ASSERT_TRUE(WriteRawBlock(sim.path(), image, 0, kReportLength));
    // The pause is timed from after the last block was sent.
    const auto abandoned = std::chrono::steady_clock::now();
    int ready = -1;
    // The pause itself is what the mouse goes by.
    while (std::chrono::steady_clock::now() - abandoned <= SimMouse::kBlockModePause)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // After the pause, the ready query gets a real answer, 1 with no fault set.
    ASSERT_TRUE(QueryDeviceReady(sim.path(), ready));
    EXPECT_EQ(ready, 1);
    const QStringList blocks = LogSummary(sim->log()).filter(QStringLiteral("block"));
    // Two blocks, one from each abandoned write; a third would mean the query had been stored as
    // data.
    EXPECT_EQ(blocks.size(), 2) << "the query was not stored as a block";
}

TEST_F(SimChecksTest, ControlCommandsActOnTheMouse)
{
    struct Case {
        QStringList words;
        bool ok;
    };
    // The rows run in order and share one mouse. The switch to 2 stands, 4 is refused, and ready=0
    // is injected. A relative save path is refused. Between unplug and plug, a profile switch
    // fails.
    const std::vector<Case> cases = {
        {{QStringLiteral("switch-profile"), QStringLiteral("2")}, true},
        {{QStringLiteral("switch-profile"), QStringLiteral("4")}, false},
        {{QStringLiteral("fault"), QStringLiteral("ready=0")}, true},
        {{QStringLiteral("fault"), QStringLiteral("melt")}, false},
        {{QStringLiteral("save-image"), QStringLiteral("relative.bin")}, false},
        {{QStringLiteral("unplug")}, true},
        {{QStringLiteral("switch-profile"), QStringLiteral("1")}, false},
        {{QStringLiteral("plug")}, true},
        {{QStringLiteral("dance")}, false},
        {{QStringLiteral("log")}, true},
        {{QStringLiteral("violations")}, true},
        {{QStringLiteral("log"), QStringLiteral("all")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(QLatin1Char(' ')).toStdString());
        // Every result carries text, refusals included.
        const SimCommandResult result = ExecuteSimCommand(*sim, c.words);
        EXPECT_EQ(result.ok, c.ok) << result.text.toStdString();
        EXPECT_FALSE(result.text.isEmpty());
    }
    int ready = -1;
    // The profile is still 2 from the first row. The ready query answers 0 because the ready=0
    // fault outlived the unplug and plug.
    EXPECT_EQ(sim->activeProfile(), 2);
    ASSERT_TRUE(QueryDeviceReady(sim.path(), ready));
    EXPECT_EQ(ready, 0);
}

}  // namespace
