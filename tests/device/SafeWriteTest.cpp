// The safe write every program uses: the previous image backed up first (or
// the one just read reused), a marker that outlives a write cut off, a
// restore byte for byte, one program at a time, and failures in plain words.
// The simulated mouse runs at the real mouse's 1 ms per exchange where the
// protocol's waits matter.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <thread>

#include "device/DeviceLock.h"
#include "device/DeviceMessages.h"
#include "device/DeviceTestSupport.h"
#include "device/Io_tarvox.h"
#include "device/MemoryTransfer.h"
#include "device/MouseAccess.h"
#include "device/SafeWrite.h"
#include "device/Thread_upgradmacro.h"
#include "device/WriteBackups.h"
#include "sim/SimFaults.h"
#include "sim/SimRegistry.h"
#include "support/TestSupport.h"

using namespace tarvox;

namespace {

class SafeWriteTest : public ::testing::Test {
protected:
    // previousData_ keeps the caller's XDG_DATA_HOME for the destructor. ForgetDeviceImage drops
    // any image remembered for this path, so no test reuses another test's read.
    SafeWriteTest()
    {
        // A data folder of each test's own: backups and markers start empty.
        previousData_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data_.path().toLocal8Bit());
        ForgetDeviceImage(sim.path());
    }
    // Puts the variable back even when a test changed it mid-way, as the blocked-folder case does.
    ~SafeWriteTest() override { qputenv("XDG_DATA_HOME", previousData_); }

    // A mouse named "safe" that starts with image. latency is the delay per exchange and is zero
    // unless given.
    static SimMouseConfig config(const QByteArray& image, std::chrono::microseconds latency = {})
    {
        SimMouseConfig c;
        c.name = QStringLiteral("safe");
        c.image = image;
        c.latency = latency;
        return c;
    }
    void inject(const char* text)
    {
        QString error;
        const auto fault = ParseSimFault(QLatin1String(text), &error);
        ASSERT_TRUE(fault) << error.toStdString();
        sim->InjectFault(*fault);
    }
    void expectHonest() const
    {
        EXPECT_TRUE(sim->violations().isEmpty()) << sim->violations().join(QLatin1Char('\n')).toStdString();
    }
    // The nothing-changed cases need the erase absent from the log.
    bool logHasErase() const { return CommandOrder(sim->log()).contains(QStringLiteral("04/0")); }

    // Declared ahead of sim, so it is built first and can seed the mouse's memory when sim is
    // constructed.
    const QByteArray before = PatternImage(41);
    QTemporaryDir data_;
    QByteArray previousData_;
    ScopedSimMouse sim{config(before)};
};

TEST_F(SafeWriteTest, BacksUpTheImageTheMouseHeldAndLeavesNoMarker)
{
    const SafeWriteResult result = SafeWriteImage(sim.path(), PatternImage(42));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(sim->memory(), PatternImage(42));
    // There is exactly one backup, the one the result names, and it holds the image the mouse had
    // before.
    EXPECT_EQ(ListBackups(), QStringList{result.backupPath});
    EXPECT_EQ(ReadBytes(result.backupPath), before);
    // A write that succeeded leaves no marker behind.
    EXPECT_FALSE(FindInterruptedWrite());
    // Read first, then written: the read, then the whole write sequence.
    EXPECT_EQ(CommandOrder(sim->log()), (QStringList{QStringLiteral("02/0"), QStringLiteral("08/0"),
                                                     QStringLiteral("02/0"), QStringLiteral("04/0"),
                                                     QStringLiteral("05/0"), QStringLiteral("06/0"),
                                                     QStringLiteral("05/1")}));
    expectHonest();
}

TEST_F(SafeWriteTest, AFreshReadOrTheLastVerifiedWriteIsReusedAsTheBackup)
{
    // The start-up read has the image: the write does not read again.
    ASSERT_TRUE(ReadDeviceMemory(sim.path()));
    // The log is cleared so that only the safe write's own exchanges are checked.
    sim->ClearLog();
    const SafeWriteResult first = SafeWriteImage(sim.path(), PatternImage(43));
    ASSERT_TRUE(first.ok) << first.message.toStdString();
    // No "08/0" in the log: the image from the read above served as the backup.
    EXPECT_FALSE(CommandOrder(sim->log()).contains(QStringLiteral("08/0")));
    EXPECT_EQ(ReadBytes(first.backupPath), before);
    // After a verified write the mouse holds what was written.
    const SafeWriteResult second = SafeWriteImage(sim.path(), PatternImage(44));
    ASSERT_TRUE(second.ok);
    // The second backup holds the first write's image, not before.
    EXPECT_EQ(ReadBytes(second.backupPath), PatternImage(43));
    expectHonest();
}

TEST_F(SafeWriteTest, OnlyTheNewestBackupsAreKept)
{
    // Saved faster than the clock's milliseconds: the names still keep the order.
    QString error;
    // Two more than are kept, so the two oldest must be pruned.
    const int saved = kBackupsKept + 2;
    for (int i = 0; i < saved; ++i)
        ASSERT_TRUE(SaveBackup(PatternImage(static_cast<uint32_t>(50 + i)), &error)) << error.toStdString();
    const QStringList backups = ListBackups();
    ASSERT_EQ(backups.size(), kBackupsKept);
    // ListBackups lists the newest first. The seeds run from 50 to 51 + kBackupsKept, so the first
    // entry is 51 + kBackupsKept and the last is 52, the oldest one kept.
    EXPECT_EQ(ReadBytes(backups.first()), PatternImage(50 + saved - 1));
    EXPECT_EQ(ReadBytes(backups.last()), PatternImage(50 + saved - kBackupsKept));
}

TEST_F(SafeWriteTest, AWriteCutOffLeavesTheMarkerAndRestoreBringsTheMouseBack)
{
    // The unplug comes partway through the blocks, after the erase, so the mouse's memory has
    // already changed.
    inject("unplug-write=500");
    const SafeWriteResult cut = SafeWriteImage(sim.path(), PatternImage(45));
    EXPECT_FALSE(cut.ok);
    EXPECT_TRUE(cut.mouseChanged);
    EXPECT_TRUE(cut.message.contains(QLatin1String("the mouse was unplugged during the write of the memory blocks")))
        << cut.message.toStdString();
    // The message names the backup file to restore from.
    EXPECT_TRUE(cut.message.contains(cut.backupPath));
    EXPECT_TRUE(cut.message.contains(QLatin1String("Replug the mouse")));
    const auto marker = FindInterruptedWrite();
    ASSERT_TRUE(marker);
    // The marker records both the backup and the device path, so the restore below can be driven
    // from the marker alone.
    EXPECT_EQ(marker->backupPath, cut.backupPath);
    EXPECT_EQ(marker->devicePath, sim.path());
    EXPECT_TRUE(InterruptedWriteNotice().contains(cut.backupPath));

    // Plug reconnects the mouse that the fault unplugged.
    sim->Plug();
    const SafeWriteResult restored = RestoreBackup(sim.path(), marker->backupPath);
    ASSERT_TRUE(restored.ok) << restored.message.toStdString();
    EXPECT_EQ(sim->memory(), before);
    // A successful restore removes the marker.
    EXPECT_FALSE(FindInterruptedWrite());
    expectHonest();
}

TEST_F(SafeWriteTest, AStopAfterTheEraseLeavesTheMouseInBlockModeUntilTheNextAccess)
{
    int blocks = 0;
    SafeWriteOptions options;
    // Calls with afterErase false are ignored. After the erase, the 101st call returns true, so
    // the write stops partway through.
    options.stop = [&](bool afterErase) { return afterErase && ++blocks > 100; };
    const SafeWriteResult stopped = SafeWriteImage(sim.path(), PatternImage(46), options);
    EXPECT_FALSE(stopped.ok);
    EXPECT_TRUE(stopped.message.contains(QLatin1String("the write was stopped on request")));
    // The mouse takes the next memory access as a command, not as a block.
    const SafeWriteResult restored = RestoreBackup(sim.path(), stopped.backupPath);
    ASSERT_TRUE(restored.ok) << restored.message.toStdString();
    EXPECT_EQ(sim->memory(), before);
    expectHonest();
}

TEST_F(SafeWriteTest, NothingIsErasedWhenNoBackupCanBeSavedOrTheReadFails)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message;
    };
    QTemporaryDir blocked;
    // A regular file used as XDG_DATA_HOME, so no backup folder can be made beneath it.
    const QString file = blocked.filePath(QStringLiteral("a-file"));
    WriteBytes(file, "x");
    const std::vector<Case> cases = {
        {"data folder is a file", [&] { qputenv("XDG_DATA_HOME", file.toLocal8Bit()); }, "no backup could be saved"},
        {"read refused", [&] { inject("access=FE"); }, "could not be read for a backup: the mouse refused opening"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim->ClearLog();
        // Drops the image remembered from earlier cases, so each case has to read again.
        ForgetDeviceImage(sim.path());
        c.arrange();
        const SafeWriteResult result = SafeWriteImage(sim.path(), PatternImage(47));
        EXPECT_FALSE(result.ok);
        // The failure came before anything reached the mouse's memory.
        EXPECT_FALSE(result.mouseChanged);
        EXPECT_TRUE(result.message.contains(QLatin1String(c.message))) << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(QLatin1String("Nothing was changed")));
        EXPECT_FALSE(logHasErase());
        EXPECT_EQ(sim->memory(), before);
        // Both arrangements are undone so the next case starts with a usable folder and no
        // injected fault.
        qputenv("XDG_DATA_HOME", data_.path().toLocal8Bit());
        inject("clear");
    }
}

TEST_F(SafeWriteTest, OneProgramAtATimeAndTheOtherIsToldWho)
{
    // This thread holds the lock for the whole test.
    DeviceLock held(sim.path());
    ASSERT_TRUE(held.held());
    // The same thread nests; another thread waits, then gives up.
    {
        const DeviceLock nested(sim.path());
        EXPECT_TRUE(nested.held());
    }
    SafeWriteResult result;
    std::thread other([&] {
        SafeWriteOptions options;
        options.lockWait = std::chrono::milliseconds(100);
        // Waits only 100 ms for the lock, then gives up with a message naming the holder's
        // process, here the test's own.
        result = SafeWriteImage(sim.path(), PatternImage(48), options);
    });
    other.join();
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QStringLiteral("(process %1) is using the mouse").arg(QCoreApplication::applicationPid())))
        << result.message.toStdString();
    EXPECT_TRUE(sim->log().isEmpty()) << "not one exchange";

    // A stop while waiting (Ctrl+C in korvoctl) ends the wait as a stop.
    std::thread stopped([&] {
        SafeWriteOptions options;
        // stop always answers true, so the wait for the lock held above ends at once.
        options.stop = [](bool) { return true; };
        result = SafeWriteImage(sim.path(), PatternImage(48), options);
    });
    stopped.join();
    // Exactly the wording for a stop before the erase, since no erase was reached.
    EXPECT_EQ(result.message, QStringLiteral("stopped before the erase; nothing was changed"));
    EXPECT_TRUE(sim->log().isEmpty());
}

TEST_F(SafeWriteTest, TheWorkerTellsTheReceiverAndLeavesThePlainWordsReadable)
{
    EnsureTestApplication();
    // verify-sum makes the check after the write fail, so the memory is written but not verified.
    inject("verify-sum");
    MessageLog receiver;
    QPointer<TUpgradeMacro> worker = new TUpgradeMacro(&receiver, sim.path(), PatternImage(49));
    worker->start();
    ASSERT_TRUE(ProcessEventsUntil([&] { return worker.isNull(); }));
    // 0 reports failure to the receiver; the words come from LastResult.
    EXPECT_EQ(receiver.wParamsOf(UpgradeMacroCompleteMessage()), QList<uintptr_t>{0});
    const SafeWriteResult result = TUpgradeMacro::LastResult();
    EXPECT_TRUE(result.message.contains(QLatin1String("the mouse refused the check of the written memory")))
        << result.message.toStdString();
    EXPECT_EQ(ListBackups(), QStringList{result.backupPath});
    // The marker stays, because the write was not verified.
    EXPECT_TRUE(FindInterruptedWrite());
}

TEST(SafeWritePaceTest, AWriteAtTheRealMousesPaceKeepsEveryWait)
{
    QTemporaryDir data;
    // Without the fixture, this test sets and restores XDG_DATA_HOME itself.
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    SimMouseConfig config;
    config.name = QStringLiteral("paced-write");
    config.latency = std::chrono::milliseconds(1);
    ScopedSimMouse sim(config);
    const SafeWriteResult result = SafeWriteImage(sim.path(), PatternImage(60));
    // Restored before the assertions, because a failing ASSERT returns at once and would leave the
    // variable changed.
    qputenv("XDG_DATA_HOME", previous);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(sim->memory(), PatternImage(60));
    EXPECT_TRUE(sim->violations().isEmpty()) << sim->violations().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
