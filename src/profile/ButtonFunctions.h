#pragma once
// The functions the Button page's lists offer, by the code each list entry
// passes, and how each becomes a button assignment (`Simulator`, `Object`
// and the English name its label shows).
#include <QString>

#include <optional>

// List entry codes that open an input dialog instead of giving a function.
namespace EntryCode {
constexpr int Macro = 7;
constexpr int Keyboard = 8;
constexpr int RapidFireLeft = 101;
constexpr int RapidFireButton5 = 105;
constexpr int RapidFireKey = 106;
}  // namespace EntryCode

struct SButtonFunction {
    int code = 0;      // Simulator
    int value = 0;     // Object
    QString english;   // the label's text before translation
    bool operator==(const SButtonFunction&) const = default;
};

// The function of an entry that needs no dialog (native buttons, disable,
// sensor, multimedia, profile, DPI); nullopt for every other code.
std::optional<SButtonFunction> DirectButtonFunction(int entryCode);

// What button `button` (0..6) does where it sits on the mouse: the function
// a cancelled keyboard dialog gives back.
SButtonFunction PositionButtonFunction(int button);

// Mouse rapid fire from entry 101..105: kind 11..15 times 1,000,000 plus the
// count, and the English name of the button ("Left click" ... "IE forward").
// Nullopt for another code or a count below 1.
std::optional<SButtonFunction> RapidFireMouseFunction(int entryCode, int count);

// The label of a mouse rapid fire: "Rapid fire" and the button, translated
// by `translate`; the wheel's label drops "Mouse ".
QString RapidFireMouseLabel(const QString& translatedRapidFire, const QString& translatedButton, int entryCode);

// The largest repeat count the dialogs take (four digits).
constexpr int kMaxRepeatCount = 9999;
// The largest key code a key rapid fire stores (the encoder takes one byte).
constexpr int kMaxRapidFireKey = 255;
// The largest key code a keyboard combination can pack (two digits a key).
constexpr int kMaxCombinationKey = 99;

// Keyboard `Object`: the modifier nibble (Ctrl 1, Shift 2, Alt 4, Win 8) and
// up to three key codes 0..99.
struct SKeyCombination {
    int modifiers = 0;
    int keys[3] = {0, 0, 0};
};
SKeyCombination DecodeKeyCombination(int object);

// Key rapid fire `Object`: count × 1,000 + key; nullopt when the count is not
// 1..9999 or the key not 1..255.
std::optional<int> RapidFireKeyValue(int count, int key);
