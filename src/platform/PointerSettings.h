#pragma once
// The desktop's pointer speed and double-click time, which the Advanced page
// shows and sets. Backends, chosen at run time by DesktopPointerSettings():
// GNOME's GSettings, X11 core pointer acceleration (speed only), and a
// memory backend for tests. A Windows backend (the system parameters for
// mouse speed 1..20 and the double-click time; level = speed div 2, speed =
// 2 x level) goes beside them.
//
// Pointer speed is given on the program's own scale, level 0..10 (5 is the
// desktop's default). Each backend maps it onto its own range by a rule
// whose inverse gives the level back, so that reading what was written
// shows the same bar position; the rules are with each backend.
#include <QString>

#include <memory>
#include <optional>

inline constexpr int kPointerSpeedLevels = 10;

class TPointerSettings {
public:
    virtual ~TPointerSettings() = default;

    // The desktop's pointer speed level 0..10; none when it cannot be read.
    virtual std::optional<int> PointerSpeed() const = 0;
    // Sets the pointer speed level (clamped to 0..10); false when not written.
    virtual bool SetPointerSpeed(int level) = 0;
    // The desktop's double-click time in milliseconds; none when unknown.
    virtual std::optional<int> DoubleClickTime() const = 0;
    // Sets the double-click time; false when not written.
    virtual bool SetDoubleClickTime(int milliseconds) = 0;

    // Why the setting cannot be written here, in English; empty when it can.
    virtual QString SpeedUnavailableReason() const = 0;
    virtual QString DoubleClickUnavailableReason() const = 0;
};

// The backend that suits the running desktop, created on first use and kept
// for the program's life. KORVO_POINTER_SETTINGS=gsettings|x11|memory|none
// chooses one by name (for tests and for desktops the choice gets wrong).
TPointerSettings& DesktopPointerSettings();

// Creates the backend named as above ("" = by the running desktop).
std::unique_ptr<TPointerSettings> CreatePointerSettings(const QString& name);
