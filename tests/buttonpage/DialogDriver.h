#pragma once
// Driving the modal dialogs from a test: act on a dialog once it shows (the
// test's own call is then inside the dialog's event loop), and send keys as
// the desktop reports them.
#include <Qt>

#include <functional>

#include "platform/KeyCapture.h"

class QWidget;

// Runs `action` once `dialog` is visible; the action must close it. A dialog
// that does not show within the deadline fails the test, and one the action
// leaves open is closed, so a test never hangs.
void WhenShown(QWidget* dialog, std::function<void()> action);
// True when `dialog` was shown (and acted on) since the last WhenShown.
bool WasShown();

// A key pressed and released on `target`, with its native key and scan code.
void SendKey(QWidget* target, const TKeyPress& key, Qt::KeyboardModifiers held = Qt::NoModifier);

// Keys with their X11 keysyms and key codes.
namespace Keys {
inline constexpr TKeyPress A{0x41, 0x61, 38};
inline constexpr TKeyPress B{0x42, 0x62, 56};
inline constexpr TKeyPress LeftShift{0x01000020, 0xffe1, 50};
inline constexpr TKeyPress RightCtrl{0x01000021, 0xffe4, 105};
inline constexpr TKeyPress Tab{0x01000001, 0xff09, 23};
inline constexpr TKeyPress Menu{0x01000055, 0xff67, 135};
inline constexpr TKeyPress Play{0x01000080, 0x1008ff14, 172};
inline constexpr TKeyPress Euro{0, 0x20ac, 26};
}  // namespace Keys
