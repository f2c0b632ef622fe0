// Finding the mouse among HID interfaces, its identity and device notices.
#include <gtest/gtest.h>

#include "device/DeviceTestSupport.h"
#include "device/Io_hid.h"
#include "device/MouseAccess.h"
#include "device/TarvoxProtocol.h"
#include "platform/WindowMessage.h"
#include "sim/SimPaths.h"
#include "sim/SimRegistry.h"
#include "support/HidTestGuard.h"

using namespace tarvox;

namespace {

// Interfaces as hidraw lists them, some of which cannot be opened. Nothing
// is ever exchanged with them.
class ListedOnlyBackend : public HidBackend {
public:
    // Read on every Enumerate call, so a test can edit the list after the fixture has installed
    // the backend.
    QList<HidInterface> interfaces;
    // Checked live by CanOpen; a test can append a path during the test to make that interface
    // unopenable from then on.
    QStringList unopenable;

    // Claims only hidraw paths, so "sim:" paths and other prefixes are never routed to this
    // backend.
    bool OwnsPath(const QString& path) const override { return path.startsWith(QLatin1String("/dev/hidraw")); }
    QList<HidInterface> Enumerate() override { return interfaces; }
    bool CanOpen(const QString& path) override { return !unopenable.contains(path); }
    // Feature reports and input always fail, so any lookup that passes here relies only on the
    // listed identities and collections.
    bool SetFeature(const QString&, std::span<const uint8_t>) override { return false; }
    bool GetFeature(const QString&, std::span<uint8_t>) override { return false; }
    std::unique_ptr<HidInputStream> OpenInput(const QString&) override { return nullptr; }
    void WatchDevices(QObject*) override { }
};

class HidListTest : public ::testing::Test {
protected:
    HidListTest()
    {
        const HidCollection keyboard{kMainUsagePage, kMainUsage};
        const HidCollection consumer{0x0C, 0x01};
        const HidCollection mouse{kMainUsagePage, kMouseUsage};
        // hidraw0 has another maker's ids. hidraw1 has the right ids but only the mouse
        // collection. hidraw2 lists the consumer collection before the keyboard one, so lookups
        // must search past the first collection. hidraw3 matches but cannot be opened.
        backend->interfaces = {
            {QStringLiteral("/dev/hidraw0"), 0x046D, 0xC077, {mouse}},  // another maker's mouse
            {QStringLiteral("/dev/hidraw1"), kMainVendorId, kMainProductId, {mouse}},
            {QStringLiteral("/dev/hidraw2"), kMainVendorId, kMainProductId, {consumer, keyboard}},
            {QStringLiteral("/dev/hidraw3"), kMainVendorId, kMainProductId, {keyboard}},
        };
        backend->unopenable = {QStringLiteral("/dev/hidraw3")};
        // Replaces the backends for the fixture's lifetime; the destructor calls it again without
        // arguments.
        InstallTestHidBackends({backend});
    }
    ~HidListTest() override { InstallTestHidBackends(); }

    std::shared_ptr<ListedOnlyBackend> backend = std::make_shared<ListedOnlyBackend>();
};

TEST(GatherInterfacesTest, OneInterfacePerPathWithItsCollectionsInOrder)
{
    // hidraw4 appears twice, with hidraw5 between, to check both merging by path and first-seen
    // order.
    const QList<HidCollectionEntry> entries = {
        {QStringLiteral("/dev/hidraw4"), 1, 2, 0x01, 0x06},
        {QStringLiteral("/dev/hidraw5"), 3, 4, 0x01, 0x02},
        {QStringLiteral("/dev/hidraw4"), 1, 2, 0x0C, 0x01},
    };
    const QList<HidInterface> interfaces = GatherInterfaces(entries);
    ASSERT_EQ(interfaces.size(), 2);
    EXPECT_EQ(interfaces[0].path, QStringLiteral("/dev/hidraw4"));
    ASSERT_EQ(interfaces[0].collections.size(), 2);
    // The second hidraw4 entry becomes that interface's second collection, so page 0x0C sits at
    // index 1.
    EXPECT_EQ(interfaces[0].collections[1].usagePage, 0x0C);
    EXPECT_EQ(interfaces[1].path, QStringLiteral("/dev/hidraw5"));
}

TEST_F(HidListTest, MatchesAnyCollectionOfAnOpenableInterfaceAndListsItOnce)
{
    struct Case {
        const char* name;
        int vendorId, productId, usagePage, usage;
        QStringList expected;
    };
    // -1 acts as a wildcard for vendor, product, usage page or usage. hidraw3 never appears
    // because it cannot be opened, and a node with two matching collections is still listed once.
    const std::vector<Case> cases = {
        {"main identity", kMainVendorId, kMainProductId, kMainUsagePage, kMainUsage, {QStringLiteral("/dev/hidraw2")}},
        {"keyboard usage on any page", kMainVendorId, kMainProductId, -1, kMainUsage, {QStringLiteral("/dev/hidraw2")}},
        {"the maker's interfaces",
         kMainVendorId,
         kMainProductId,
         -1,
         -1,
         {QStringLiteral("/dev/hidraw1"), QStringLiteral("/dev/hidraw2")}},
        {"everything openable",
         -1,
         -1,
         -1,
         -1,
         {QStringLiteral("/dev/hidraw0"), QStringLiteral("/dev/hidraw1"), QStringLiteral("/dev/hidraw2")}},
        {"alternative identity", kAltVendorId, kAltProductId, -1, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A prefilled entry shows that found paths are appended after it rather than replacing the
        // list.
        QStringList list{QStringLiteral("kept")};
        EXPECT_EQ(HidFindDevices(&list, c.vendorId, c.productId, c.usagePage, c.usage), c.expected.size());
        EXPECT_EQ(list, QStringList{QStringLiteral("kept")} + c.expected);
        // With no list the call still returns the count, so callers can count without collecting.
        EXPECT_EQ(HidFindDevices(nullptr, c.vendorId, c.productId, c.usagePage, c.usage), c.expected.size());
    }
}

TEST_F(HidListTest, IdentityFillsOnlyTheGivenOutParameters)
{
    // Start values differ from the expected answers, so each EXPECT proves the field was actually
    // written.
    uint16_t vendor = 1;
    uint16_t usagePage = 0;
    uint16_t usage = 1;
    // The null product pointer must simply be skipped, not dereferenced.
    ASSERT_TRUE(HidGetDeviceInfo(QStringLiteral("/dev/hidraw2"), &vendor, nullptr, &usagePage, &usage));
    EXPECT_EQ(vendor, kMainVendorId);
    EXPECT_EQ(usagePage, kMainUsagePage) << "the keyboard collection, not the node's first";
    EXPECT_EQ(usage, kMainUsage);
    ASSERT_TRUE(HidGetDeviceInfo(QStringLiteral("/dev/hidraw1"), nullptr, nullptr, nullptr, &usage));
    EXPECT_EQ(usage, kMouseUsage) << "without a keyboard collection, the first";
    EXPECT_TRUE(HidMatchDevice(QStringLiteral("/dev/hidraw2"), kMainVendorId, kMainProductId, -1, kMainUsage));

    uint16_t untouched = 77;
    // hidraw3 is listed but unopenable, hidraw9 is not listed, and "nothing:at all" is claimed by
    // no backend; all three must fail and leave `untouched` at 77.
    EXPECT_FALSE(HidGetDeviceInfo(QStringLiteral("/dev/hidraw3"), &untouched, nullptr, nullptr, nullptr));
    EXPECT_FALSE(HidGetDeviceInfo(QStringLiteral("/dev/hidraw9"), &untouched, nullptr, nullptr, nullptr));
    EXPECT_FALSE(HidGetDeviceInfo(QStringLiteral("nothing:at all"), &untouched, nullptr, nullptr, nullptr));
    EXPECT_EQ(untouched, 77);
}

TEST_F(HidListTest, AMouseThatCannotBeOpenedIsReportedAsSuchNotAsMissing)
{
    // hidraw3 has the mouse's ids and keyboard collection but fails CanOpen, so it appears only in
    // the unopenable list.
    EXPECT_EQ(FindMice(), QStringList{QStringLiteral("/dev/hidraw2")});
    EXPECT_EQ(FindUnopenableMice(), QStringList{QStringLiteral("/dev/hidraw3")});
    // Once hidraw2 is unopenable too, both matching nodes are reported as present but unopenable,
    // in path order.
    backend->unopenable.append(QStringLiteral("/dev/hidraw2"));
    EXPECT_TRUE(FindMice().isEmpty());
    EXPECT_EQ(FindUnopenableMice(), (QStringList{QStringLiteral("/dev/hidraw2"), QStringLiteral("/dev/hidraw3")}));
    EXPECT_EQ(CannotOpenMessage(QStringLiteral("/dev/hidraw2")),
              QStringLiteral("found a Korvo mouse at /dev/hidraw2 but cannot open it: install the udev rule from "
                             "resources/udev/70-korvo.rules (see the README) and replug it"));
}

TEST(SimulatedHidTest, MainIdentityComesBeforeTheAlternativeAndUnpluggedMiceAreGone)
{
    SimMouseConfig alternative;
    alternative.name = QStringLiteral("alt");
    alternative.altIdentity = true;
    SimMouseConfig main;
    main.name = QStringLiteral("main");
    // The alternative mouse is created first; the expected order below still comes from the order
    // of the searches, because each call appends.
    ScopedSimMouse altMouse(alternative);
    ScopedSimMouse mainMouse(main);

    // As the tray form searches: the main identity, then the alternative.
    QStringList list;
    HidFindDevices(&list, kMainVendorId, kMainProductId, kMainUsagePage, kMainUsage);
    // With wildcards both interfaces of the alternative mouse match, which yields alt/0 and alt/1.
    // Only interface 0 of the main mouse carries the main usage page and usage.
    HidFindDevices(&list, kAltVendorId, kAltProductId, -1, -1);
    EXPECT_EQ(list,
              (QStringList{QStringLiteral("sim:main/0"), QStringLiteral("sim:alt/0"), QStringLiteral("sim:alt/1")}));

    uint16_t usagePage = 0;
    uint16_t usage = 0;
    ASSERT_TRUE(HidGetDeviceInfo(QStringLiteral("sim:main/1"), nullptr, nullptr, &usagePage, &usage));
    EXPECT_EQ(usage, kMouseUsage);

    // After Unplug, the mouse's paths are neither found nor identified.
    mainMouse->Unplug();
    EXPECT_EQ(HidFindDevices(nullptr, kMainVendorId, kMainProductId, kMainUsagePage, kMainUsage), 0);
    EXPECT_FALSE(HidGetDeviceInfo(QStringLiteral("sim:main/0"), nullptr, nullptr, nullptr, nullptr));
}

TEST(SimulatedHidTest, PlugChangesArePostedForBothInterfaces)
{
    EnsureTestApplication();
    MessageLog window;
    // Notices are posted to `window` as events, so the loop must run before any arrive.
    HidRegisterDeviceNotify(&window);
    {
        SimMouseConfig config;
        config.name = QStringLiteral("notified");
        ScopedSimMouse mouse(config);
        mouse->Unplug();
        mouse->Plug();
    }
    const auto notice = [](uintptr_t kind, int index) {
        // Each plug change posts one notice per interface, interface 0 first.
        return std::make_pair(kind, SimInterfacePath(QStringLiteral("notified"), index));
    };
    const QList<std::pair<uintptr_t, QString>> expected = {
        notice(DBT_DEVICEARRIVAL, 0),        notice(DBT_DEVICEARRIVAL, 1),  // added
        notice(DBT_DEVICEREMOVECOMPLETE, 0), notice(DBT_DEVICEREMOVECOMPLETE, 1),  // unplugged
        notice(DBT_DEVICEARRIVAL, 0),        notice(DBT_DEVICEARRIVAL, 1),  // plugged
        notice(DBT_DEVICEREMOVECOMPLETE, 0), notice(DBT_DEVICEREMOVECOMPLETE, 1),  // removed
    };
    // Waits until all eight notices have arrived; fewer within the deadline fails the test.
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.messages.size() >= expected.size(); }));
    QList<std::pair<uintptr_t, QString>> received;
    for (const ReceivedMessage& message : window.messages) {
        // Every notice uses the same message number; the kind of change is carried in wParam.
        EXPECT_EQ(message.message, WM_DEVICECHANGE);
        received.append({message.wParam, message.devicePath});
    }
    EXPECT_EQ(received, expected);
}

}  // namespace
