#pragma once
// The key code space 0..310: HID keyboard usages, program-defined mouse
// actions and commands, mouse buttons and special functions.
#include <QString>

constexpr int kKeyCodeCount = 311;

// Named key codes used across the program.
namespace KeyCodes {
constexpr int A = 4;
constexpr int C = 6;
constexpr int Application = 101;
constexpr int MouseLeftClick = 102;   // first "mouseclick" action
constexpr int MouseDpiDown = 108;     // last "mouseclick" action
constexpr int CommandCut = 109;       // first "complexkey" command
constexpr int CommandZoomOut = 125;   // last "complexkey" command
constexpr int LeftCtrl = 224;
constexpr int RightWindows = 231;
constexpr int NoObject = 256;
constexpr int LeftButton = 257;
constexpr int MiddleButton = 258;
constexpr int RightButton = 259;
constexpr int Button4 = 260;
constexpr int Button5 = 261;
constexpr int WheelUp = 262;
constexpr int WheelDown = 263;
constexpr int VirtualLeftCtrl = 264;  // modifier codes of the virtual-key conversion
constexpr int VirtualRightWindows = 271;
}  // namespace KeyCodes

// The row's English name; empty for a code outside 0..310.
QString KeyName(int code);

// The smallest code with exactly this name (case-sensitive); 0 for the empty
// text, "Reserve" and any unknown name.
int KeyCode(const QString& name);

// Converts a Windows virtual-key code to a key code; unknown codes pass
// through unchanged.
int KeyCodeFromVirtualKey(int virtualKey);

// Display text of a key combination: modifier prefix from the high nibble of
// `modifiers`, then the names of the first `keyCount` keys.
QString KeyComboText(int modifiers, int key1, int key2, int key3, int keyCount);
