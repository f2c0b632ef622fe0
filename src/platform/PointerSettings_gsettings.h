#pragma once
// GNOME's pointer settings through GSettings, schema
// org.gnome.desktop.peripherals.mouse: `speed` (a double, -1..1) and
// `double-click` (milliseconds). Speed rule: speed = (level - 5) / 5, and
// back level = round(speed x 5) + 5, so the eleven levels land on -1, -0.8,
// ..., 1 and read back exactly.
#include "platform/PointerSettings.h"

struct _GSettings;

class TGSettingsPointerSettings : public TPointerSettings {
public:
    TGSettingsPointerSettings();
    ~TGSettingsPointerSettings() override;
    TGSettingsPointerSettings(const TGSettingsPointerSettings&) = delete;
    TGSettingsPointerSettings& operator=(const TGSettingsPointerSettings&) = delete;

    // True when the schema with both keys is installed.
    static bool SchemaInstalled();

    std::optional<int> PointerSpeed() const override;
    bool SetPointerSpeed(int level) override;
    std::optional<int> DoubleClickTime() const override;
    bool SetDoubleClickTime(int milliseconds) override;
    QString SpeedUnavailableReason() const override;
    QString DoubleClickUnavailableReason() const override;

private:
    QString keyUnavailableReason(const char* key) const;

    _GSettings* settings_ = nullptr;
};

// The two halves of the speed rule.
double GSettingsSpeedFromLevel(int level);
int LevelFromGSettingsSpeed(double speed);
