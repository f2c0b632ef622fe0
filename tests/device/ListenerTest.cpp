// The listener posts each change of the reported profile, ignores reports
// without a report id, ends when the mouse goes away and can be stopped.
#include <gtest/gtest.h>

#include <QPointer>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

#include "device/DeviceMessages.h"
#include "device/DeviceTestSupport.h"
#include "device/IO_HidThreadEndpoint2.h"
#include "platform/FdInputStream.h"
#include "sim/SimRegistry.h"
#include "support/HidTestGuard.h"

namespace {

// Input reports written by the test into a packet socket; closing the
// test's end is an unplug. "scripted:fail" gives a stream whose reads fail.
class ScriptedInputBackend : public HidBackend {
public:
    // Test's end of the socket pair from the latest scripted:ok open, or -1 while none is open. It
    // is atomic because the open happens on the listener's side while the test polls and writes it
    // from its own thread.
    std::atomic<int> writer{-1};

    bool OwnsPath(const QString& path) const override { return path.startsWith(QLatin1String("scripted:")); }
    QList<HidInterface> Enumerate() override { return {}; }
    bool CanOpen(const QString&) override { return true; }
    bool SetFeature(const QString&, std::span<const uint8_t>) override { return false; }
    bool GetFeature(const QString&, std::span<uint8_t>) override { return false; }
    // Each path gets one of three outcomes. scripted:fail gives a stream whose every Read fails.
    // scripted:ok gives a fresh SOCK_SEQPACKET pair: one end goes to the listener and the other is
    // kept in writer. Any other path, or a failed socketpair, gives nullptr. A packet socket keeps
    // message boundaries, so each send arrives as one report.
    std::unique_ptr<HidInputStream> OpenInput(const QString& path) override
    {
        if (path == QLatin1String("scripted:fail"))
            return std::make_unique<FailingStream>();
        int pair[2];
        if (path != QLatin1String("scripted:ok") || ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
            return nullptr;
        writer = pair[0];
        return AdoptFdInputStream(pair[1]);
    }
    void WatchDevices(QObject*) override { }

private:
    // Read returns Failed on every call and never touches the buffer or the timeout, so the
    // listener gets no report from this stream.
    class FailingStream : public HidInputStream {
    public:
        Result Read(std::span<uint8_t>, int) override { return Result::Failed; }
    };
};

class ListenerTest : public ::testing::Test {
protected:
    // Each test gets its own ScriptedInputBackend installed. The destructor calls
    // InstallTestHidBackends again, with no list, once the test is done.
    ListenerTest()
    {
        EnsureTestApplication();
        InstallTestHidBackends({backend});
    }
    ~ListenerTest() override { InstallTestHidBackends(); }

    // The receiver goes to the listener's constructor. The returned QPointer becomes null once the
    // listener object is deleted, and ended() watches for exactly that.
    QPointer<THidThreadEndpoint2> listen(const QString& path)
    {
        auto* listener = new THidThreadEndpoint2(&receiver);
        listener->devicePath = path;
        listener->start();
        return listener;
    }
    // True once the listener has been deleted while events are processed; false if
    // ProcessEventsUntil gives up first.
    static bool ended(const QPointer<THidThreadEndpoint2>& listener)
    {
        return ProcessEventsUntil([&] { return listener.isNull(); });
    }
    // Builds an all-zero report and sets the report id at byte 0 and the profile at
    // kInputPosProfile. Only the first 8 bytes are sent, as one packet. MSG_NOSIGNAL keeps a send
    // to a closed peer from raising SIGPIPE.
    void send(uint8_t reportId, uint8_t profile) const
    {
        InputReport report{};
        report[0] = reportId;
        report[tarvox::kInputPosProfile] = profile;
        ASSERT_EQ(::send(backend->writer, report.data(), 8, MSG_NOSIGNAL), 8);
    }

    std::shared_ptr<ScriptedInputBackend> backend = std::make_shared<ScriptedInputBackend>();
    MessageLog receiver;
};

TEST_F(ListenerTest, PostsEachChangeOfTheReportedProfile)
{
    struct Case {
        const char* name;
        std::vector<std::pair<uint8_t, uint8_t>> reports;  // report id, profile
        QList<uintptr_t> posted;
    };
    // Case "0 1 1 2": the first report, profile 0, posts nothing; 1 posts; the repeated 1 does
    // not; 2 posts; result {1, 2}. In "back and forth", 3 posts, the repeat does not, and 0 and 1
    // each post because each is a change. Reports with id 0 never count.
    const std::vector<Case> cases = {
        {"0 1 1 2", {{5, 0}, {5, 1}, {5, 1}, {5, 2}}, {1, 2}},
        {"first report says 0", {{5, 0}}, {}},
        {"report id 0 is nothing read", {{0, 3}, {5, 3}, {0, 1}}, {3}},
        {"back and forth", {{5, 3}, {5, 3}, {5, 0}, {5, 1}}, {3, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's receiver outlives every listener in this loop, so each case empties it
        // first.
        receiver.messages.clear();
        const auto listener = listen(QStringLiteral("scripted:ok"));
        // The scripted stream exists only after the listener has opened its input. Sending earlier
        // would go to writer -1.
        ASSERT_TRUE(ProcessEventsUntil([&] { return backend->writer >= 0; }));
        for (const auto& [reportId, profile] : c.reports)
            send(reportId, profile);
        ::close(backend->writer);  // unplugged: the listener ends by itself
        // Reset so the next case's wait for writer >= 0 cannot pass on this case's closed
        // descriptor.
        backend->writer = -1;
        ASSERT_TRUE(ended(listener));
        EXPECT_EQ(receiver.wParamsOf(UM_DeviceProfile), c.posted);
        // Equal counts mean nothing but the profile messages was posted.
        EXPECT_EQ(receiver.messages.size(), c.posted.size());
    }
}

TEST_F(ListenerTest, EndsWithoutAMessageWhenThePathCannotBeOpenedOrKeepsFailing)
{
    // scripted:gone is neither ok nor fail, so OpenInput returns nullptr for it.
    EXPECT_TRUE(ended(listen(QStringLiteral("scripted:gone"))));
    EXPECT_TRUE(ended(listen(QStringLiteral("scripted:fail"))));
    EXPECT_TRUE(receiver.messages.isEmpty());
}

TEST_F(ListenerTest, IsStoppedAndJoinedWithItsReceiver)
{
    auto owner = std::make_unique<MessageLog>();
    // This listener gets a receiver the test can destroy itself, unlike the fixture's receiver.
    auto* listener = new THidThreadEndpoint2(owner.get());
    listener->devicePath = QStringLiteral("scripted:ok");
    listener->start();
    ASSERT_TRUE(ProcessEventsUntil([&] { return backend->writer >= 0; }));
    owner.reset();  // would hang here if the blocked read could not be woken
    ::close(backend->writer);
}

TEST_F(ListenerTest, FollowsTheSimulatedMouseUntilItIsUnplugged)
{
    ScopedSimMouse mouse(SimMouseConfig{});
    const auto listener = listen(mouse.path());
    // The listener's stream exists once the mouse has a reader for it.
    ASSERT_TRUE(ProcessEventsUntil([&] {
        // The switch is repeated on every poll, because switches made before the listener's reader
        // exists are not seen. The loop ends at the first posted message.
        mouse->SwitchProfile(2);
        return !receiver.messages.isEmpty();
    }));
    // Switching to 2 again is no change and posts nothing, so the expected list is 2 then 1.
    mouse->SwitchProfile(2);
    mouse->SwitchProfile(1);
    mouse->Unplug();
    ASSERT_TRUE(ended(listener));
    EXPECT_EQ(receiver.wParamsOf(UM_DeviceProfile), (QList<uintptr_t>{2, 1}));
}

}  // namespace
