#include "platform/KeyCapture.h"

#include <Qt>

#include <array>

namespace {

// Windows virtual-key codes used below.
namespace Vk {
constexpr int Back = 8, Tab = 9, Return = 13, Pause = 19, Capital = 20, Escape = 27, Space = 32;
constexpr int Prior = 33, Next = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40;
constexpr int Snapshot = 44, Insert = 45, Delete = 46;
constexpr int LWin = 91, RWin = 92, Apps = 93;
constexpr int Numpad0 = 96, Multiply = 106, Add = 107, Subtract = 109, Decimal = 110, Divide = 111;
constexpr int F1 = 112, NumLock = 144, Scroll = 145;
constexpr int LShift = 160, RShift = 161, LControl = 162, RControl = 163, LMenu = 164, RMenu = 165;
constexpr int Semicolon = 186, Equals = 187, Comma = 188, Minus = 189, Period = 190, Slash = 191, Grave = 192;
constexpr int LBracket = 219, Backslash = 220, RBracket = 221, Quote = 222;
}  // namespace Vk

// The media keys of the key table, by their key codes.
namespace Media {
constexpr int Prev = 272, Next = 273, Stop = 274, PlayPause = 275, Mute = 276, VolumeUp = 277, VolumeDown = 278;
constexpr int Calculator = 279, Browser = 280, Mail = 281, MyComputer = 282, Search = 283, Favorites = 284;
constexpr int Calendar = 285, LogOff = 286, PowerOff = 287, Back = 299, Forward = 300, BrowserStop = 301;
constexpr int Refresh = 302, Sleep = 303, MediaPlayer = 304;
}  // namespace Media

struct KeyRow {
    quint32 keysym;
    int qtKey;
    int virtualKey;
};

// One row per key: its X11 keysym, its Qt key (0: none of its own) and its
// virtual-key code. Shifted punctuation of the US layout names the same key.
constexpr KeyRow kKeys[] = {
    {0xff08, Qt::Key_Backspace, Vk::Back},
    {0xff09, Qt::Key_Tab, Vk::Tab},
    {0xfe20, Qt::Key_Backtab, Vk::Tab},
    {0xff0d, Qt::Key_Return, Vk::Return},
    {0xff13, Qt::Key_Pause, Vk::Pause},
    {0xffe5, Qt::Key_CapsLock, Vk::Capital},
    {0xff1b, Qt::Key_Escape, Vk::Escape},
    {0x0020, Qt::Key_Space, Vk::Space},
    {0xff55, Qt::Key_PageUp, Vk::Prior},
    {0xff56, Qt::Key_PageDown, Vk::Next},
    {0xff57, Qt::Key_End, Vk::End},
    {0xff50, Qt::Key_Home, Vk::Home},
    {0xff51, Qt::Key_Left, Vk::Left},
    {0xff52, Qt::Key_Up, Vk::Up},
    {0xff53, Qt::Key_Right, Vk::Right},
    {0xff54, Qt::Key_Down, Vk::Down},
    {0xff61, Qt::Key_Print, Vk::Snapshot},
    {0xff63, Qt::Key_Insert, Vk::Insert},
    {0xffff, Qt::Key_Delete, Vk::Delete},
    {0xff67, Qt::Key_Menu, Vk::Apps},
    {0xff7f, Qt::Key_NumLock, Vk::NumLock},
    {0xff14, Qt::Key_ScrollLock, Vk::Scroll},
    // Numeric pad, with and without Num Lock.
    {0xffb0, 0, Vk::Numpad0},     {0xff9e, 0, Vk::Numpad0},
    {0xffb1, 0, Vk::Numpad0 + 1}, {0xff9c, 0, Vk::Numpad0 + 1},
    {0xffb2, 0, Vk::Numpad0 + 2}, {0xff99, 0, Vk::Numpad0 + 2},
    {0xffb3, 0, Vk::Numpad0 + 3}, {0xff9b, 0, Vk::Numpad0 + 3},
    {0xffb4, 0, Vk::Numpad0 + 4}, {0xff96, 0, Vk::Numpad0 + 4},
    {0xffb5, 0, Vk::Numpad0 + 5}, {0xff9d, 0, Vk::Numpad0 + 5},
    {0xffb6, 0, Vk::Numpad0 + 6}, {0xff98, 0, Vk::Numpad0 + 6},
    {0xffb7, 0, Vk::Numpad0 + 7}, {0xff95, 0, Vk::Numpad0 + 7},
    {0xffb8, 0, Vk::Numpad0 + 8}, {0xff97, 0, Vk::Numpad0 + 8},
    {0xffb9, 0, Vk::Numpad0 + 9}, {0xff9a, 0, Vk::Numpad0 + 9},
    {0xffaa, 0, Vk::Multiply},
    {0xffab, 0, Vk::Add},
    {0xffad, 0, Vk::Subtract},
    {0xffae, 0, Vk::Decimal},     {0xff9f, 0, Vk::Decimal},
    {0xffaf, 0, Vk::Divide},
    {0xff8d, Qt::Key_Enter, Vk::Return},
    // Punctuation.
    {0x003b, Qt::Key_Semicolon, Vk::Semicolon},   {0x003a, Qt::Key_Colon, Vk::Semicolon},
    {0x003d, Qt::Key_Equal, Vk::Equals},          {0x002b, Qt::Key_Plus, Vk::Equals},
    {0x002c, Qt::Key_Comma, Vk::Comma},           {0x003c, Qt::Key_Less, Vk::Comma},
    {0x002d, Qt::Key_Minus, Vk::Minus},           {0x005f, Qt::Key_Underscore, Vk::Minus},
    {0x002e, Qt::Key_Period, Vk::Period},         {0x003e, Qt::Key_Greater, Vk::Period},
    {0x002f, Qt::Key_Slash, Vk::Slash},           {0x003f, Qt::Key_Question, Vk::Slash},
    {0x0060, Qt::Key_QuoteLeft, Vk::Grave},       {0x007e, Qt::Key_AsciiTilde, Vk::Grave},
    {0x005b, Qt::Key_BracketLeft, Vk::LBracket},  {0x007b, Qt::Key_BraceLeft, Vk::LBracket},
    {0x005c, Qt::Key_Backslash, Vk::Backslash},   {0x007c, Qt::Key_Bar, Vk::Backslash},
    {0x005d, Qt::Key_BracketRight, Vk::RBracket}, {0x007d, Qt::Key_BraceRight, Vk::RBracket},
    {0x0027, Qt::Key_Apostrophe, Vk::Quote},      {0x0022, Qt::Key_QuoteDbl, Vk::Quote},
    // Shifted digits of the US layout.
    {0x0029, Qt::Key_ParenRight, '0'}, {0x0021, Qt::Key_Exclam, '1'},     {0x0040, Qt::Key_At, '2'},
    {0x0023, Qt::Key_NumberSign, '3'}, {0x0024, Qt::Key_Dollar, '4'},     {0x0025, Qt::Key_Percent, '5'},
    {0x005e, Qt::Key_AsciiCircum, '6'}, {0x0026, Qt::Key_Ampersand, '7'}, {0x002a, Qt::Key_Asterisk, '8'},
    {0x0028, Qt::Key_ParenLeft, '9'},
    // Media, launch and system keys.
    {0x1008ff16, Qt::Key_MediaPrevious, Media::Prev},
    {0x1008ff17, Qt::Key_MediaNext, Media::Next},
    {0x1008ff15, Qt::Key_MediaStop, Media::Stop},
    {0x1008ff14, Qt::Key_MediaPlay, Media::PlayPause},
    {0x1008ff31, Qt::Key_MediaPause, Media::PlayPause},
    {0x1008ff12, Qt::Key_VolumeMute, Media::Mute},
    {0x1008ff13, Qt::Key_VolumeUp, Media::VolumeUp},
    {0x1008ff11, Qt::Key_VolumeDown, Media::VolumeDown},
    {0x1008ff1d, Qt::Key_Calculator, Media::Calculator},
    {0x1008ff2e, Qt::Key_WWW, Media::Browser},
    {0x1008ff18, Qt::Key_HomePage, Media::Browser},
    {0x1008ff19, Qt::Key_LaunchMail, Media::Mail},
    {0x1008ff33, Qt::Key_Explorer, Media::MyComputer},
    {0x1008ff1b, Qt::Key_Search, Media::Search},
    {0x1008ff30, Qt::Key_Favorites, Media::Favorites},
    {0x1008ff20, Qt::Key_Calendar, Media::Calendar},
    {0x1008ff61, Qt::Key_LogOff, Media::LogOff},
    {0x1008ff2a, Qt::Key_PowerOff, Media::PowerOff},
    {0x1008ff26, Qt::Key_Back, Media::Back},
    {0x1008ff27, Qt::Key_Forward, Media::Forward},
    {0x1008ff28, Qt::Key_Stop, Media::BrowserStop},
    {0x1008ff29, Qt::Key_Refresh, Media::Refresh},
    {0x1008ff2f, Qt::Key_Sleep, Media::Sleep},
    {0x1008ff32, Qt::Key_LaunchMedia, Media::MediaPlayer},
};

// The eight modifiers: keysyms of the left and right key, Qt's key, the
// virtual keys of both sides and the X key codes of the right-hand key
// (a standard pc105 keymap: evdev code + 8).
struct ModifierRow {
    quint32 leftKeysym, rightKeysym;
    int qtKey, qtKeyRight;
    int leftVk, rightVk;
    quint32 rightScanCode;
};

constexpr ModifierRow kModifiers[] = {
    {0xffe3, 0xffe4, Qt::Key_Control, Qt::Key_Control, Vk::LControl, Vk::RControl, 105},
    {0xffe1, 0xffe2, Qt::Key_Shift, Qt::Key_Shift, Vk::LShift, Vk::RShift, 62},
    {0xffe9, 0xffea, Qt::Key_Alt, Qt::Key_AltGr, Vk::LMenu, Vk::RMenu, 108},
    {0xffeb, 0xffec, Qt::Key_Meta, Qt::Key_Meta, Vk::LWin, Vk::RWin, 134},
    {0xffe7, 0xffe8, Qt::Key_Super_L, Qt::Key_Super_R, Vk::LWin, Vk::RWin, 134},
};
constexpr quint32 kAltGrKeysym = 0xfe03;

int modifierKey(const TKeyPress& key)
{
    for (const ModifierRow& row : kModifiers) {
        bool right = key.scanCode == row.rightScanCode;
        if (key.nativeKey != 0) {
            const bool altGr = row.qtKeyRight == Qt::Key_AltGr && key.nativeKey == kAltGrKeysym;
            if (key.nativeKey != row.leftKeysym && key.nativeKey != row.rightKeysym && !altGr)
                continue;
            // A keymap may give both keys the left symbol: the key code decides.
            right = right || key.nativeKey != row.leftKeysym;
        } else {
            if (key.qtKey != row.qtKey && key.qtKey != row.qtKeyRight)
                continue;
            right = right || (key.qtKey == row.qtKeyRight && row.qtKey != row.qtKeyRight);
        }
        return right ? row.rightVk : row.leftVk;
    }
    return 0;
}

int fromKeysym(quint32 keysym)
{
    if (keysym >= 'a' && keysym <= 'z')
        return int(keysym - 'a' + 'A');
    if ((keysym >= 'A' && keysym <= 'Z') || (keysym >= '0' && keysym <= '9'))
        return int(keysym);
    if (keysym >= 0xffbe && keysym <= 0xffc9)  // F1..F12
        return Vk::F1 + int(keysym - 0xffbe);
    for (const KeyRow& row : kKeys)
        if (row.keysym == keysym)
            return row.virtualKey;
    return 0;
}

int fromQtKey(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;  // Qt's codes of letters and digits are the virtual keys
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return Vk::F1 + (qtKey - Qt::Key_F1);
    for (const KeyRow& row : kKeys)
        if (row.qtKey != 0 && row.qtKey == qtKey)
            return row.virtualKey;
    return 0;
}

}  // namespace

int VirtualKeyFromKeyPress(const TKeyPress& key)
{
    if (const int modifier = modifierKey(key))
        return modifier;
    if (key.nativeKey != 0)
        return fromKeysym(key.nativeKey);
    return fromQtKey(key.qtKey);
}

// The Windows backend (KeyCapture_win.cpp) returns the event's native
// virtual key, left and right modifiers told apart by the extended-key bit.
