/*
 * Maps between the 311 key codes and their English names, and turns Windows virtual-key codes and
 * modifier masks into key codes and display text. kKeyNames is the single source: KeyName indexes
 * it directly, and codesByName inverts it once into a hash that KeyCode queries.
 * KeyCodeFromVirtualKey produces codes that index the same table, and KeyComboText joins names
 * from KeyName behind a modifier prefix.
 */
#include "profile/Mousekeyboardtable.h"

#include <QHash>

namespace {

// Indexed by key code, so a row's position is its code: 4 is "A", 40 "<Enter>", 224 "<LCtrl>", 257
// "<LeftKey>". The array length kKeyCodeCount makes the compiler reject a table with more rows
// than codes. Inserting or removing a row shifts every later code and breaks KeyCodes and the
// numbers in KeyCodeFromVirtualKey.
const char16_t* const kKeyNames[kKeyCodeCount] = {
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"A",
    u"B",
    u"C",
    u"D",
    u"E",
    u"F",
    u"G",
    u"H",
    u"I",
    u"J",
    u"K",
    u"L",
    u"M",
    u"N",
    u"O",
    u"P",
    u"Q",
    u"R",
    u"S",
    u"T",
    u"U",
    u"V",
    u"W",
    u"X",
    u"Y",
    u"Z",
    u"<1>",
    u"<2>",
    u"<3>",
    u"<4>",
    u"<5>",
    u"<6>",
    u"<7>",
    u"<8>",
    u"<9>",
    u"<0>",
    u"<Enter>",
    u"<ESC>",
    u"Backspace",
    u"<TAB>",
    u"<Space>",
    u"<->",
    u"<=>",
    u"<[>",
    u"<]>",
    u"<\\>",
    u"Reserve",
    u"<;>",
    u"<'>",
    u"`",
    u"<,>",
    u"<.>",
    u"</>",
    u"CAPS_LOCK",
    u"<F1>",
    u"<F2>",
    u"<F3>",
    u"<F4>",
    u"<F5>",
    u"<F6>",
    u"<F7>",
    u"<F8>",
    u"<F9>",
    u"<F10>",
    u"<F11>",
    u"<F12>",
    u"<PrintScreen>",
    u"<SCROLL_LOCK>",
    u"<PAUSE>",
    u"INSERT",
    u"<HOME>",
    u"<PageUp>",
    u"<DELETE>",
    u"<END>",
    u"<PageDown>",
    u"<Right_Arrow>",
    u"<Left_Arrow>",
    u"<Down_Arrow>",
    u"<Up_Arrow>",
    u"<NUM_LOCK>",
    u"<Num_/>",
    u"<Num_*>",
    u"<Num_->",
    u"<Num_+>",
    u"<Num_Enter>",
    u"<NUM_1>",
    u"<NUM_2>",
    u"<NUM_3>",
    u"<NUM_4>",
    u"<NUM_5>",
    u"<NUM_6>",
    u"<NUM_7>",
    u"<NUM_8>",
    u"<NUM_9>",
    u"<NUM_0>",
    u"<NUM_DEL>",
    u"Reserve",
    u"<MENU>",
    u"LeftClick",
    u"RightClick",
    u"WheelClick",
    u"IEbackward",
    u"IEforward",
    u"DPI+",
    u"DPI-",
    u"Cut",
    u"Copy",
    u"Paster",
    u"Undo",
    u"All",
    u"Find",
    u"New",
    u"Print",
    u"Save",
    u"SwapWindows",
    u"CloseWindow",
    u"LockPC",
    u"OpenExplorer",
    u"Run",
    u"ShowDesktop",
    u"Zoomin",
    u"Zoomout",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"<LCtrl>",
    u"<LShift>",
    u"<LAlt>",
    u"<LWindow>",
    u"<RCtrl>",
    u"<RShift>",
    u"<RAlt>",
    u"<RWindow>",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"<NULL>",
    u"<LeftKey>",
    u"<MiddleKey>",
    u"<RightKey>",
    u"<Button4>",
    u"<Button5>",
    u"<WheelUp>",
    u"<WheelDown>",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"Reserve",
    u"<Media_Prev>",
    u"<Media_Next>",
    u"<Media_Stop>",
    u"<Media_Play/Pause>",
    u"<Media_Mute>",
    u"<Media_Volume Up>",
    u"<Media_Volume Down>",
    u"<Exec_Calculator>",
    u"<Exec_IE>",
    u"<Exec_Email>",
    u"<Exec_MyComputer>",
    u"<Search>",
    u"<Favorites>",
    u"<Exec_Calandar>",
    u"<Log_out>",
    u"<System_Off>",
    u"DPI 0",
    u"DPI 1",
    u"DPI 2",
    u"DPI 3",
    u"DPI 4",
    u"DPI 5",
    u"DPI Up",
    u"DPI Down",
    u"SwingL",
    u"SwingR",
    u"Sniper",
    u"Back",
    u"Forward",
    u"Stop",
    u"Reflash",
    u"Sleep",
    u"Media Player",
    u"DPI +",
    u"DPI -",
    u"Report Rate",
    u"Reserve",
    u"Reserve",
    u"Reserve",};

// The static local's initializer builds the hash once, on the first call, and later calls return
// that same hash. Names are case-sensitive keys, and because the loop runs from 310 down to 0, a
// repeated name is overwritten by each smaller code, so every "Reserve" row ends on 0.
const QHash<QString, int>& codesByName()
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> codes;
        for (int code = kKeyCodeCount - 1; code >= 0; --code)
            codes.insert(QString::fromUtf16(kKeyNames[code]), code);  // smallest code wins
        codes.insert(QStringLiteral("Reserve"), 0);
        return codes;
    }();
    return table;
}

}  // namespace

// Out-of-range codes give an empty string instead of indexing past the table; codes 264..271,
// which KeyCodeFromVirtualKey returns for modifiers, read as "Reserve".
QString KeyName(int code)
{
    if (code < 0 || code >= kKeyCodeCount)
        return {};
    return QString::fromUtf16(kKeyNames[code]);
}

// Unknown names and "Reserve" both give 0, so a 0 result does not tell them apart; "DPI+" (107)
// and "DPI +" (304) are distinct names.
int KeyCode(const QString& name)
{
    return codesByName().value(name, 0);
}

// Ranges are tried before the switch: 67 gives 67 - 65 + 4 = 6 (KeyCodes::C) and 114 gives 114 -
// 112 + 58 = 60, the table's "<F3>". Mouse inputs map to the KeyCodes button codes, modifier
// inputs to 264..271 and not to 224..231, and any value not listed is returned unchanged, so 250
// comes back as key code 250.
int KeyCodeFromVirtualKey(int vk)
{
    if (vk >= 65 && vk <= 90)
        return vk - 65 + 4;  // letters
    if (vk >= 49 && vk <= 57)
        return vk - 49 + 30;  // digits 1..9
    if (vk >= 97 && vk <= 105)
        return vk - 97 + 89;  // numpad 1..9
    if (vk >= 112 && vk <= 123)
        return vk - 112 + 58;  // F1..F12
    // Inputs 124..135 have no key code and yield 0, the same value as the unsupported inputs
    // listed in the switch.
    if (vk >= 124 && vk <= 135)
        return 0;
    switch (vk) {
    case 1: return KeyCodes::LeftButton;
    case 2: return KeyCodes::RightButton;
    case 4: return KeyCodes::MiddleButton;
    case 5: return KeyCodes::Button4;
    case 6: return KeyCodes::Button5;
    case 3: case 12: case 41: case 43: case 47: case 95: case 108: return 0;
    case 8: return 42;
    case 9: return 43;
    case 13: return 40;
    case 19: return 72;
    case 20: return 57;
    case 27: return 41;
    case 32: return 44;
    case 33: return 75;
    case 34: return 78;
    case 35: return 77;
    case 36: return 74;
    case 37: return 80;
    case 38: return 82;
    case 39: return 79;
    case 40: return 81;
    case 42: case 44: return 70;
    case 45: return 73;
    case 46: return 76;
    case 48: return 39;
    // Pairs of inputs share one code from here on, so for them the conversion cannot be reversed.
    case 16: case 160: return 265;
    case 17: case 162: return 264;
    case 18: case 164: return 266;
    case 161: return 269;
    case 163: return 268;
    case 165: return 270;
    case 91: return 267;
    case 92: return 271;
    case 93: return KeyCodes::Application;
    case 96: return 98;
    case 106: return 85;
    case 107: return 87;
    case 109: return 86;
    case 110: return 99;
    case 111: return 84;
    case 144: return 83;
    case 145: return 71;
    case 186: return 51;
    case 187: return 46;
    case 188: return 54;
    case 189: return 45;
    case 190: return 55;
    case 191: return 56;
    case 192: return 53;
    case 219: return 47;
    case 220: return 49;
    case 221: return 48;
    case 222: return 52;
    default: return vk;
    }
}

// Only the exact values listed pick a prefix; any other modifiers value, including one with
// low-nibble bits set, yields none. The cases give bit 16 as Ctrl, 32 as Shift, 64 as Alt and 128
// as Win, so modifiers 48 with keys 4 and 6 and keyCount 2 gives "Ctrl+Shift+A+C".
QString KeyComboText(int modifiers, int key1, int key2, int key3, int keyCount)
{
    QString prefix;
    switch (modifiers) {
    case 16: prefix = QStringLiteral("Ctrl"); break;
    case 32: prefix = QStringLiteral("Shift"); break;
    case 48: prefix = QStringLiteral("Ctrl+Shift"); break;
    case 64: prefix = QStringLiteral("Alt"); break;
    case 80: prefix = QStringLiteral("Ctrl+Alt"); break;
    case 96: prefix = QStringLiteral("Alt+Shift"); break;
    case 112: prefix = QStringLiteral("Ctrl+Shift+Alt"); break;
    case 128: prefix = QStringLiteral("Win"); break;
    case 144: prefix = QStringLiteral("Win+Ctrl"); break;
    case 160: prefix = QStringLiteral("Win+Shift"); break;
    case 176: prefix = QStringLiteral("Win+Ctrl+Shift"); break;
    case 192: prefix = QStringLiteral("Win+Alt"); break;
    case 208: prefix = QStringLiteral("Win+Ctrl+Alt"); break;
    case 224: prefix = QStringLiteral("Win+Alt+Shift"); break;
    case 240: prefix = QStringLiteral("Win+Ctrl+Shift+Alt"); break;
    default: break;
    }
    // A keyCount outside 1..3 returns the prefix alone, possibly empty, and reads none of
    // key1..key3.
    if (keyCount < 1 || keyCount > 3)
        return prefix;
    QStringList parts;
    if (!prefix.isEmpty())
        parts << prefix;
    const int keys[3] = {key1, key2, key3};
    // Only the first keyCount keys are named; a code 0 among them still adds "Reserve".
    for (int i = 0; i < keyCount; ++i)
        parts << KeyName(keys[i]);
    return parts.join(QLatin1Char('+'));
}
