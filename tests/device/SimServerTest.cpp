// A simulated mouse served through the runtime folder, as korvo-devsim
// serves it: found, exchanged with, listened to, controlled, unplugged.
#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <sys/eventfd.h>
#include <unistd.h>

#include <thread>

#include "device/DeviceMessages.h"
#include "device/DeviceTestSupport.h"
#include "device/IO_HidThreadEndpoint2.h"
#include "device/Io_hid.h"
#include "device/Io_tarvox.h"
#include "device/MemoryTransfer.h"
#include "sim/SimCommands.h"
#include "sim/SimPaths.h"
#include "sim/SimServer.h"
#include "sim/SimSocket.h"
#include "support/TestSupport.h"

using namespace tarvox;

namespace {

// A server on its own thread for the test's lifetime.
class ServedMouse {
public:
    // Builds the mouse from the name and image, gives it to a server on the shared runtime folder
    // and starts that server. The serving thread is made only when Start succeeded, so a refused
    // start leaves started false, error as Start left it, and no thread to join.
    explicit ServedMouse(const QString& name, const QByteArray& image = {})
    {
        SimMouseConfig config;
        config.name = name;
        config.image = image;
        mouse = std::make_shared<SimMouse>(config);
        server = std::make_unique<SimServer>(mouse, SimRuntimeFolder());
        // Start runs on the test's own thread, so a refusal, such as a name already being served,
        // is known before the constructor returns.
        started = server->Start(&error);
        if (started)
            thread = std::thread([this] { server->Run(stopFd); });
    }
    ~ServedMouse()
    {
        // The stop signal is written before the join, which waits for Run to return. The result is
        // discarded, and the write also happens when no thread was started.
        static_cast<void>(eventfd_write(stopFd, 1));
        if (thread.joinable())
            thread.join();
        // The server is destroyed only after its thread has ended, and stopFd is closed last
        // because Run was handed it.
        server.reset();
        ::close(stopFd);
    }

    // Sends the words to the control socket of this mouse's name in the runtime folder, as any
    // other client would, and returns the reply.
    SimCommandResult control(const QStringList& words) const
    {
        return SendSimCommand(SimRuntimeFolder(), mouse->name(), words);
    }

    std::shared_ptr<SimMouse> mouse;
    std::unique_ptr<SimServer> server;
    bool started = false;
    QString error;

private:
    // Made by the member initialiser, so the descriptor exists before the constructor body starts
    // the thread that is given it.
    const int stopFd = ::eventfd(0, EFD_CLOEXEC);
    std::thread thread;
};

int countMain()
{
    // With a null list, HidFindDevices is used only for its count of matching main-interface
    // devices.
    return HidFindDevices(nullptr, kMainVendorId, kMainProductId, kMainUsagePage, kMainUsage);
}

TEST(SimServerTest, ServesExchangesInputAndControl)
{
    EnsureTestApplication();
    const QByteArray image = PatternImage(6);
    ServedMouse served(QStringLiteral("served"), image);
    ASSERT_TRUE(served.started) << served.error.toStdString();
    EXPECT_EQ(served.server->devicePath(), QStringLiteral("sim:served/0"));

    QStringList found;
    HidFindDevices(&found, kMainVendorId, kMainProductId, kMainUsagePage, kMainUsage);
    // The search must find this mouse and nothing else under the main ids.
    ASSERT_EQ(found, QStringList{QStringLiteral("sim:served/0")});
    const QString path = found.first();
    int ready = -1;
    ASSERT_TRUE(QueryDeviceReady(path, ready));
    EXPECT_EQ(ready, 1);
    ASSERT_TRUE(SetActiveProfile(path, 1, 2));
    EXPECT_EQ(served.mouse->activeProfile(), 1);
    const auto read = ReadDeviceMemory(path);
    ASSERT_TRUE(read);
    // The memory read back must equal the image the mouse was built with.
    EXPECT_EQ(*read, image);

    MessageLog receiver;
    // The QPointer becomes null when the endpoint object is destroyed, which is how the wait below
    // sees the listener end after the unplug.
    QPointer<THidThreadEndpoint2> listener = new THidThreadEndpoint2(&receiver);
    listener->devicePath = path;
    listener->start();
    // The profile switch is sent again on every poll until a message has arrived, so a notice sent
    // before the listener is ready does not leave the wait to time out.
    ASSERT_TRUE(ProcessEventsUntil([&] {
        served.control({QStringLiteral("switch-profile"), QStringLiteral("3")});
        return !receiver.messages.isEmpty();
    }));
    EXPECT_TRUE(served.control({QStringLiteral("unplug")}).ok);
    ASSERT_TRUE(ProcessEventsUntil([&] { return listener.isNull(); })) << "the listener ends with the unplug";
    // Exactly one profile notice, carrying 3, is expected despite the repeated switch commands.
    EXPECT_EQ(receiver.wParamsOf(UM_DeviceProfile), QList<uintptr_t>{3});
    EXPECT_EQ(countMain(), 0);
    // Once unplugged, the old path no longer answers the ready query.
    EXPECT_FALSE(QueryDeviceReady(path, ready));

    EXPECT_TRUE(served.control({QStringLiteral("plug")}).ok);
    EXPECT_EQ(countMain(), 1);
    // A fault that pulls the cable mid-read takes the device socket away.
    EXPECT_TRUE(served.control({QStringLiteral("fault"), QStringLiteral("unplug-read=10")}).ok);
    // The fault fires during this read, so the read fails and the device is gone afterwards.
    EXPECT_FALSE(ReadDeviceMemory(path));
    EXPECT_EQ(countMain(), 0);

    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.bin"));
    EXPECT_TRUE(served.control({QStringLiteral("save-image"), saved}).ok);
    EXPECT_EQ(ReadBytes(saved), image);
    EXPECT_TRUE(served.mouse->violations().isEmpty())
        << served.mouse->violations().join(QLatin1Char('\n')).toStdString();
    // What the mouse saw and what it found wrong, for whoever drives it.
    EXPECT_EQ(served.control({QStringLiteral("violations")}).text, QStringLiteral("no violations"));
    const QStringList log = served.control({QStringLiteral("log")}).text.split(QLatin1Char('\n'));
    // value(0) gives an empty string for an empty log, so a missing log fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(log.value(0), QStringLiteral("command 81/1"));
    EXPECT_TRUE(log.contains(QStringLiteral("get 81/1 01 FA FA FA"))) << log.join(QLatin1Char('\n')).toStdString();
}

// Two notices are counted per change. Removals come before arrivals because the plug is sent only
// after both removals have arrived.
TEST(SimServerTest, NoticesFollowTheDeviceSocket)
{
    EnsureTestApplication();
    ServedMouse served(QStringLiteral("noticed"));
    ASSERT_TRUE(served.started);
    MessageLog window;
    HidRegisterDeviceNotify(&window);
    served.control({QStringLiteral("unplug")});
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.messages.size() >= 2; }));
    served.control({QStringLiteral("plug")});
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.messages.size() >= 4; }));
    QList<uintptr_t> kinds;
    QStringList paths;
    for (const ReceivedMessage& message : window.messages) {
        kinds.append(message.wParam);
        paths.append(message.devicePath);
    }
    EXPECT_EQ(kinds, (QList<uintptr_t>{DBT_DEVICEREMOVECOMPLETE, DBT_DEVICEREMOVECOMPLETE, DBT_DEVICEARRIVAL,
                                       DBT_DEVICEARRIVAL}));
    // Only the order of the kinds is fixed, so the paths are sorted. After the replug the device
    // is listed under index 1, not 0.
    paths.sort();
    EXPECT_EQ(paths, (QStringList{QStringLiteral("sim:noticed/0"), QStringLiteral("sim:noticed/0"),
                                  QStringLiteral("sim:noticed/1"), QStringLiteral("sim:noticed/1")}));
}

TEST(SimServerTest, ANameIsServedOnceAndLeftoversAreCleared)
{
    {
        ServedMouse first(QStringLiteral("twice"));
        ASSERT_TRUE(first.started);
        // A second server under the same name is refused at Start, with an error saying it is
        // running already.
        ServedMouse second(QStringLiteral("twice"));
        EXPECT_FALSE(second.started);
        EXPECT_TRUE(second.error.contains(QLatin1String("running already")));
    }
    // A simulator killed outright leaves socket files nobody listens on.
    QString error;
    // Both servers are gone at this point. A socket listened on at the control path and then
    // closed leaves the socket file with nothing listening on it.
    const int leftover = ListenSimSocket(SimControlSocket(SimRuntimeFolder(), QStringLiteral("twice")), &error);
    ASSERT_GE(leftover, 0) << error.toStdString();
    ::close(leftover);
    ServedMouse again(QStringLiteral("twice"));
    EXPECT_TRUE(again.started) << again.error.toStdString();

    // A command to a name nobody serves fails, and its reply names the missing mouse.
    const SimCommandResult nobody =
        SendSimCommand(SimRuntimeFolder(), QStringLiteral("nobody"), {QStringLiteral("plug")});
    EXPECT_FALSE(nobody.ok);
    EXPECT_TRUE(nobody.text.contains(QLatin1String("no simulated mouse named nobody")));
}

}  // namespace
