#pragma once
// X11 core pointer acceleration, the fallback where no desktop settings
// service is known. Speed rule: acceleration = (10 + level) / 10, written as
// numerator 10 + level over denominator 10 (level 0 is unaccelerated, 10
// doubles the motion past the threshold, which stays as it is); back
// level = round(10 x numerator / denominator) - 10, clamped to 0..10. The
// core protocol has no double-click time, so that setting is unavailable.
#include <xcb/xcb.h>

#include "platform/PointerSettings.h"

class TX11PointerSettings : public TPointerSettings {
public:
    // `connection` (not owned) may be null: then nothing can be done.
    explicit TX11PointerSettings(xcb_connection_t* connection);

    std::optional<int> PointerSpeed() const override;
    bool SetPointerSpeed(int level) override;
    std::optional<int> DoubleClickTime() const override { return std::nullopt; }
    bool SetDoubleClickTime(int) override { return false; }
    QString SpeedUnavailableReason() const override;
    QString DoubleClickUnavailableReason() const override;

private:
    xcb_connection_t* connection_;
};

int LevelFromX11Acceleration(int numerator, int denominator);
