// X11 core pointer acceleration on a private X server (xvfb-run): the speed
// level round trip, and the threshold left as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/PointerSettings_x11.h"

namespace {

// Deleter that lets the unique_ptr below close the X connection with xcb_disconnect when the
// fixture is destroyed.
struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

class X11PointerTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // With a null display name xcb_connect uses DISPLAY, and it returns a connection object
        // even when it fails, so the error flag is checked rather than the pointer.
        connection_.reset(xcb_connect(nullptr, nullptr));
        ASSERT_EQ(xcb_connection_has_error(connection_.get()), 0) << "needs an X server (xvfb-run)";
    }

    int threshold()
    {
        // xcb allocates the reply with malloc, so std::free releases it; a failed request gives a
        // null reply, which this returns as -1.
        auto* reply = xcb_get_pointer_control_reply(connection_.get(), xcb_get_pointer_control(connection_.get()),
                                                    nullptr);
        const int value = reply ? reply->threshold : -1;
        std::free(reply);
        return value;
    }

    std::unique_ptr<xcb_connection_t, Disconnect> connection_;
};

TEST_F(X11PointerTest, SpeedLevelsRoundTripAndTheThresholdStays)
{
    // Sets acceleration to 2/1 and threshold to 7; the settings object must read this acceleration
    // as speed level 10.
    xcb_change_pointer_control(connection_.get(), 2, 1, 7, 1, 1);
    TX11PointerSettings settings(connection_.get());
    EXPECT_EQ(settings.PointerSpeed(), 10);
    EXPECT_TRUE(settings.SpeedUnavailableReason().isEmpty());
    // Levels run from 0 through kPointerSpeedLevels inclusive, and each one written must read back
    // unchanged.
    for (int level = 0; level <= kPointerSpeedLevels; ++level) {
        ASSERT_TRUE(settings.SetPointerSpeed(level));
        EXPECT_EQ(settings.PointerSpeed(), level);
    }
    // Setting speeds may touch only the acceleration, so the threshold set above must still be 7.
    EXPECT_EQ(threshold(), 7);
}

// On X11 the double-click time can be neither read nor set, and the reason string must be filled
// in.
TEST_F(X11PointerTest, DoubleClickTimeIsUnavailableAndSaysWhy)
{
    TX11PointerSettings settings(connection_.get());
    EXPECT_FALSE(settings.DoubleClickTime().has_value());
    EXPECT_FALSE(settings.SetDoubleClickTime(400));
    EXPECT_FALSE(settings.DoubleClickUnavailableReason().isEmpty());
}

}  // namespace
