/*
 * Reads and writes core X11 pointer acceleration over an unowned xcb connection. Reads query the
 * pointer control and turn the ratio into a level; writes send a new ratio and wait for the
 * server's verdict. Double-click time is never available here.
 */
#include "platform/PointerSettings_x11.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kDenominator = 10;

}  // namespace

int LevelFromX11Acceleration(int numerator, int denominator)
{
    // A zero or negative denominator cannot be divided and reads as level 0.
    if (denominator <= 0)
        return 0;
    // Example: 15/10 gives lround(15.0) - 10 = 5. A ratio 3/2 set elsewhere also gives 5, and 1/1
    // gives 0.
    const long level = std::lround(double(kDenominator) * numerator / denominator) - kDenominator;
    return static_cast<int>(std::clamp<long>(level, 0, kPointerSpeedLevels));
}

TX11PointerSettings::TX11PointerSettings(xcb_connection_t* connection) : connection_(connection) {}

std::optional<int> TX11PointerSettings::PointerSpeed() const
{
    if (!connection_)
        return std::nullopt;
    xcb_get_pointer_control_reply_t* reply =
        xcb_get_pointer_control_reply(connection_, xcb_get_pointer_control(connection_), nullptr);
    if (!reply)
        return std::nullopt;
    const int level = LevelFromX11Acceleration(reply->acceleration_numerator, reply->acceleration_denominator);
    // The reply is allocated by xcb and must be freed by the caller.
    std::free(reply);
    return level;
}

bool TX11PointerSettings::SetPointerSpeed(int level)
{
    if (!connection_)
        return false;
    const auto numerator = static_cast<int16_t>(kDenominator + std::clamp(level, 0, kPointerSpeedLevels));
    const xcb_void_cookie_t cookie =
        xcb_change_pointer_control_checked(connection_, numerator, kDenominator, 0, 1, 0);
    // Waiting on the checked cookie makes this a round trip, so a server error yields false here
    // instead of arriving later as an event.
    xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
    if (error) {
        std::free(error);
        return false;
    }
    return true;
}

QString TX11PointerSettings::SpeedUnavailableReason() const
{
    if (!connection_)
        return QStringLiteral("The program does not run on an X11 display.");
    return {};
}

QString TX11PointerSettings::DoubleClickUnavailableReason() const
{
    return QStringLiteral("No desktop settings service was found that keeps a double-click time (GNOME).");
}
