// The desktop pointer settings: the level rules of each backend, GNOME's
// GSettings keys (on GIO's memory backend, which the test application sets
// up, so no real desktop is touched), the memory backend and the choice by
// name.
#include <QCoreApplication>

#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <gtest/gtest.h>

#include "platform/PointerSettings.h"
#include "platform/PointerSettingsMemory.h"
#include "platform/PointerSettings_gsettings.h"
#include "platform/PointerSettings_x11.h"

namespace {

TEST(PointerSpeedRules, EveryLevelSurvivesTheRoundTripOfEachBackend)
{
    // Levels run from 0 to kPointerSpeedLevels inclusive; the X11 case feeds an acceleration of
    // (10 + level)/10.
    for (int level = 0; level <= kPointerSpeedLevels; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(LevelFromGSettingsSpeed(GSettingsSpeedFromLevel(level)), level);
        EXPECT_EQ(LevelFromX11Acceleration(10 + level, 10), level);
    }
}

TEST(PointerSpeedRules, DesktopValuesMapOntoTheNearestLevel)
{
    struct Case {
        double speed;
        int level;
    };
    // Cases agree with level = (speed + 1) × 5 rounded: 0.33 gives 6.65 → 7, -0.79 gives 1.05 → 1,
    // and speeds beyond ±1 clamp to 0 or 10.
    const Case cases[] = {{-1, 0}, {-0.79, 1}, {0, 5}, {0.33, 7}, {1, 10}, {3, 10}, {-7, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LevelFromGSettingsSpeed(c.speed), c.level) << c.speed;
    // A NaN speed must land on the middle level rather than on an undefined one.
    EXPECT_EQ(LevelFromGSettingsSpeed(std::numeric_limits<double>::quiet_NaN()), 5);
    EXPECT_DOUBLE_EQ(GSettingsSpeedFromLevel(0), -1.0);
    EXPECT_DOUBLE_EQ(GSettingsSpeedFromLevel(5), 0.0);
    EXPECT_DOUBLE_EQ(GSettingsSpeedFromLevel(12), 1.0) << "levels are clamped";

    // X's own default of 2/1 is the fastest level; a zero denominator none.
    EXPECT_EQ(LevelFromX11Acceleration(2, 1), 10);
    EXPECT_EQ(LevelFromX11Acceleration(1, 1), 0);
    // An acceleration of 3/2 = 1.5 lies halfway between 1/1 (level 0) and 2/1 (level 10), so it
    // maps to level 5.
    EXPECT_EQ(LevelFromX11Acceleration(3, 2), 5);
    EXPECT_EQ(LevelFromX11Acceleration(1, 0), 0);
}

class GSettingsPointerTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // The test application must have selected GIO's memory backend; the assertion guarantees
        // no test writes the real desktop settings.
        ASSERT_EQ(qgetenv("GSETTINGS_BACKEND"), "memory");
        // Without the GNOME schema the backend cannot open its keys, so the tests are skipped
        // rather than failed.
        if (!TGSettingsPointerSettings::SchemaInstalled())
            GTEST_SKIP() << "gsettings-desktop-schemas is not installed (scripts/install-deps.sh)";
    }
};

TEST_F(GSettingsPointerTest, SpeedAndDoubleClickTimeRoundTripThroughTheSchema)
{
    TGSettingsPointerSettings settings;
    EXPECT_TRUE(settings.SpeedUnavailableReason().isEmpty());
    EXPECT_TRUE(settings.DoubleClickUnavailableReason().isEmpty());
    for (int level = 0; level <= kPointerSpeedLevels; ++level) {
        ASSERT_TRUE(settings.SetPointerSpeed(level));
        EXPECT_EQ(settings.PointerSpeed(), level);
    }
    for (int milliseconds : {200, 550, 760, 900}) {
        ASSERT_TRUE(settings.SetDoubleClickTime(milliseconds));
        EXPECT_EQ(settings.DoubleClickTime(), milliseconds);
    }
    // A zero double-click time is refused, and the previous value of 900 must stay in place.
    EXPECT_FALSE(settings.SetDoubleClickTime(0));
    EXPECT_EQ(settings.DoubleClickTime(), 900);
}

TEST_F(GSettingsPointerTest, WritesLandInTheDesktopKeys)
{
    TGSettingsPointerSettings settings;
    ASSERT_TRUE(settings.SetPointerSpeed(8));
    ASSERT_TRUE(settings.SetDoubleClickTime(340));
    // Read as any other program of the desktop would.
    GSettings* desktop = g_settings_new("org.gnome.desktop.peripherals.mouse");
    // Level 8 maps to (8 − 5)/5 = 0.6 in the desktop's speed key.
    EXPECT_DOUBLE_EQ(g_settings_get_double(desktop, "speed"), 0.6);
    EXPECT_EQ(g_settings_get_int(desktop, "double-click"), 340);
    g_settings_set_double(desktop, "speed", -0.4);
    g_settings_set_int(desktop, "double-click", 480);
    // Syncing pushes the outside writes through before the backend reads them back; -0.4 maps to
    // (−0.4 + 1) × 5 = 3.
    g_settings_sync();
    g_object_unref(desktop);
    EXPECT_EQ(settings.PointerSpeed(), 3);
    EXPECT_EQ(settings.DoubleClickTime(), 480);
}

TEST(MemoryPointerSettings, KeepsWhatIsWrittenAndRefusesWhenUnavailable)
{
    TMemoryPointerSettings memory;
    // The write succeeds but 14 is clamped to level 10; speedWrites counts this one call.
    EXPECT_TRUE(memory.SetPointerSpeed(14));
    EXPECT_EQ(memory.PointerSpeed(), 10);
    EXPECT_TRUE(memory.SetDoubleClickTime(410));
    EXPECT_EQ(memory.DoubleClickTime(), 410);
    EXPECT_EQ(memory.speedWrites, 1);

    // Built with a reason, the memory backend refuses every write, has no speed to report and
    // echoes the reason.
    TMemoryPointerSettings nowhere(QStringLiteral("why"));
    EXPECT_FALSE(nowhere.SetPointerSpeed(3));
    EXPECT_FALSE(nowhere.SetDoubleClickTime(400));
    EXPECT_FALSE(nowhere.PointerSpeed().has_value());
    EXPECT_EQ(nowhere.SpeedUnavailableReason(), "why");
}

TEST(PointerSettingsChoice, NamedBackendsAndTheirReasons)
{
    // The "none" backend gives reasons for both settings and refuses writes.
    const auto none = CreatePointerSettings(QStringLiteral("none"));
    EXPECT_FALSE(none->SpeedUnavailableReason().isEmpty());
    EXPECT_FALSE(none->DoubleClickUnavailableReason().isEmpty());
    EXPECT_FALSE(none->SetDoubleClickTime(500));

    // Without a Qt application on X11 the X11 backend has no connection.
    const auto x11 = CreatePointerSettings(QStringLiteral("x11"));
    EXPECT_FALSE(x11->SpeedUnavailableReason().isEmpty());
    EXPECT_FALSE(x11->SetPointerSpeed(5));
    EXPECT_FALSE(x11->DoubleClickUnavailableReason().isEmpty());

    // The backend chosen by the name "memory" accepts writes.
    const auto memory = CreatePointerSettings(QStringLiteral("memory"));
    EXPECT_TRUE(memory->SetPointerSpeed(2));
}

}  // namespace
