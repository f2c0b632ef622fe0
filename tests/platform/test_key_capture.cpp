// Key capture: keys as X11 and Qt report them, through the virtual-key
// conversion, to the key table's codes.
#include <Qt>

#include <gtest/gtest.h>

#include "platform/KeyCapture.h"
#include "profile/Mousekeyboardtable.h"

namespace {

// One row: a key press as X11 and Qt deliver it, and the key code it must end at.
struct Case {
    const char* what;
    TKeyPress key;
    int keyCode;  // after KeyCodeFromVirtualKey; 0: refused (no virtual key)
};

// X key codes of a pc105 keymap.
constexpr quint32 kLeftCtrlScan = 37, kRightCtrlScan = 105, kLeftShiftScan = 50, kRightShiftScan = 62;
// The modifier rows use these key codes so the left and right keys can be told apart even when the
// keysym does not say which side.
constexpr quint32 kLeftAltScan = 64, kRightAltScan = 108, kLeftSuperScan = 133, kRightSuperScan = 134;

// Each TKeyPress is given as Qt key, X keysym and X key code. Both keypad 7 rows reach 95 with and
// without num lock. The "right Ctrl given the left symbol" row reaches 268, so the key code
// decides the side over the keysym. Rows with keysym 0 show the Qt key being used instead, or the
// key code for Ctrl.
const Case kCases[] = {
    {"small letter", {Qt::Key_A, 0x61, 38}, 4},
    {"capital letter", {Qt::Key_Z, 0x5a, 52}, 29},
    {"digit", {Qt::Key_1, 0x31, 10}, 30},
    {"digit zero", {Qt::Key_0, 0x30, 19}, 39},
    {"shifted digit names the digit key", {Qt::Key_Exclam, 0x21, 10}, 30},
    {"F1", {Qt::Key_F1, 0xffbe, 67}, 58},
    {"F12", {Qt::Key_F12, 0xffc9, 96}, 69},
    {"Enter", {Qt::Key_Return, 0xff0d, 36}, 40},
    {"Escape", {Qt::Key_Escape, 0xff1b, 9}, 41},
    {"Backspace", {Qt::Key_Backspace, 0xff08, 22}, 42},
    {"Tab", {Qt::Key_Tab, 0xff09, 23}, 43},
    {"Space", {Qt::Key_Space, 0x20, 65}, 44},
    {"Insert", {Qt::Key_Insert, 0xff63, 118}, 73},
    {"Delete", {Qt::Key_Delete, 0xffff, 119}, 76},
    {"Home", {Qt::Key_Home, 0xff50, 110}, 74},
    {"Page down", {Qt::Key_PageDown, 0xff56, 117}, 78},
    {"left arrow", {Qt::Key_Left, 0xff51, 113}, 80},
    {"up arrow", {Qt::Key_Up, 0xff52, 111}, 82},
    {"print screen", {Qt::Key_Print, 0xff61, 107}, 70},
    {"caps lock", {Qt::Key_CapsLock, 0xffe5, 66}, 57},
    {"num lock", {Qt::Key_NumLock, 0xff7f, 77}, 83},
    {"pad 7 with num lock", {Qt::Key_7, 0xffb7, 79}, 95},
    {"pad 7 without num lock", {Qt::Key_Home, 0xff95, 79}, 95},
    {"pad 0", {Qt::Key_0, 0xffb0, 90}, 98},
    {"pad divide", {Qt::Key_Slash, 0xffaf, 106}, 84},
    {"pad multiply", {Qt::Key_Asterisk, 0xffaa, 63}, 85},
    {"pad decimal without num lock", {Qt::Key_Delete, 0xff9f, 91}, 99},
    {"semicolon", {Qt::Key_Semicolon, 0x3b, 47}, 51},
    {"bracket", {Qt::Key_BracketLeft, 0x5b, 34}, 47},
    {"grave", {Qt::Key_QuoteLeft, 0x60, 49}, 53},
    {"menu key", {Qt::Key_Menu, 0xff67, 135}, 101},
    {"left Ctrl", {Qt::Key_Control, 0xffe3, kLeftCtrlScan}, 264},
    {"right Ctrl", {Qt::Key_Control, 0xffe4, kRightCtrlScan}, 268},
    {"right Ctrl given the left symbol", {Qt::Key_Control, 0xffe3, kRightCtrlScan}, 268},
    {"left Shift", {Qt::Key_Shift, 0xffe1, kLeftShiftScan}, 265},
    {"right Shift", {Qt::Key_Shift, 0xffe2, kRightShiftScan}, 269},
    {"left Alt", {Qt::Key_Alt, 0xffe9, kLeftAltScan}, 266},
    {"right Alt as AltGr", {Qt::Key_AltGr, 0xfe03, kRightAltScan}, 270},
    {"left Windows", {Qt::Key_Super_L, 0xffeb, kLeftSuperScan}, 267},
    {"right Windows", {Qt::Key_Super_R, 0xffec, kRightSuperScan}, 271},
    {"play", {Qt::Key_MediaPlay, 0x1008ff14, 172}, 275},
    {"next track", {Qt::Key_MediaNext, 0x1008ff17, 171}, 273},
    {"mute", {Qt::Key_VolumeMute, 0x1008ff12, 121}, 276},
    {"volume up", {Qt::Key_VolumeUp, 0x1008ff13, 123}, 277},
    {"calculator", {Qt::Key_Calculator, 0x1008ff1d, 148}, 279},
    {"mail", {Qt::Key_LaunchMail, 0x1008ff19, 163}, 281},
    {"browser back", {Qt::Key_Back, 0x1008ff26, 166}, 299},
    {"sleep", {Qt::Key_Sleep, 0x1008ff2f, 150}, 303},
    {"Qt key without keysym: letter", {Qt::Key_A, 0, 0}, 4},
    {"Qt key without keysym: F3", {Qt::Key_F3, 0, 0}, 60},
    {"Qt key without keysym: right Ctrl by scan code", {Qt::Key_Control, 0, kRightCtrlScan}, 268},
    {"Qt key without keysym: media", {Qt::Key_VolumeDown, 0, 0}, 278},
};

TEST(KeyCapture, KnownKeysReachTheirKeyCodes)
{
    for (const Case& c : kCases) {
        const int virtualKey = VirtualKeyFromKeyPress(c.key);
        // A zero virtual key means the press was refused; ASSERT ends the test at the first such
        // row and names it.
        ASSERT_NE(virtualKey, 0) << c.what;
        EXPECT_EQ(KeyCodeFromVirtualKey(virtualKey), c.keyCode) << c.what << " (virtual key " << virtualKey << ")";
    }
}

// A keysym the table lacks, a Qt key with no entry, or an all-zero press must each give virtual
// key 0 rather than a guess.
TEST(KeyCapture, UnknownKeysGiveNoVirtualKey)
{
    const TKeyPress unknown[] = {
        {0, 0x1008ff8d, 200},         // a launch key the table does not have
        {Qt::Key_unknown, 0x20ac, 26},  // the euro sign
        {Qt::Key_Eject, 0, 0},
        {0, 0, 0},
    };
    // Failures print the keysym in hex.
    for (const TKeyPress& key : unknown)
        EXPECT_EQ(VirtualKeyFromKeyPress(key), 0) << std::hex << key.nativeKey;
}

TEST(KeyCapture, EveryMediaKeyNamesAMediaCode)
{
    // Walks all 256 keysyms from 0x1008ff00 to 0x1008ffff; the bound is inclusive, and 0x1008ffff
    // + 1 still fits in quint32, so the loop ends.
    for (quint32 keysym = 0x1008ff00; keysym <= 0x1008ffff; ++keysym) {
        const int virtualKey = VirtualKeyFromKeyPress({0, keysym, 0});
        // Keysyms the capture does not know give 0 and are skipped, so only mapped ones are
        // checked.
        if (virtualKey == 0)
            continue;
        // Every mapped keysym must land at or above the first media virtual key.
        ASSERT_GE(virtualKey, kFirstMediaVirtualKey) << std::hex << keysym;
        // KeyName gives "Reserve" for an unused code inside the table and an empty string outside
        // it, so either answer means the key code has no row of its own.
        const QString name = KeyName(KeyCodeFromVirtualKey(virtualKey));
        EXPECT_FALSE(name.isEmpty() || name == QLatin1String("Reserve")) << std::hex << keysym;
    }
}

}  // namespace
