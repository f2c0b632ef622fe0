#pragma once
// Pointer settings kept in memory: the backend of tests, and of desktops
// with nothing to write to (then both settings say why they are unavailable).
#include <QString>

#include "platform/PointerSettings.h"

class TMemoryPointerSettings : public TPointerSettings {
public:
    TMemoryPointerSettings() = default;
    // Neither setting can be read or written, for `reason`.
    explicit TMemoryPointerSettings(const QString& reason);

    std::optional<int> PointerSpeed() const override { return speed_; }
    bool SetPointerSpeed(int level) override;
    std::optional<int> DoubleClickTime() const override { return doubleClick_; }
    bool SetDoubleClickTime(int milliseconds) override;
    QString SpeedUnavailableReason() const override { return speedReason_; }
    QString DoubleClickUnavailableReason() const override { return doubleClickReason_; }

    // Test controls: the desktop's values as another program left them,
    // and the settings made unwritable.
    void SetDesktopValues(std::optional<int> level, std::optional<int> milliseconds);
    void SetUnavailable(const QString& speedReason, const QString& doubleClickReason);

    int speedWrites = 0;
    int doubleClickWrites = 0;

private:
    std::optional<int> speed_ = 5;
    std::optional<int> doubleClick_ = 500;
    QString speedReason_;
    QString doubleClickReason_;
};
