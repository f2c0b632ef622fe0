/*
 * Turns a Button-page list entry code into the Simulator/Object pair and English name that a
 * button assignment stores, and packs or unpacks the numeric Object of keyboard and rapid-fire
 * functions. DirectButtonFunction resolves fixed functions from a switch and three code ranges.
 * The rapid-fire helpers check their bounds and return nullopt outside them.
 */
#include "profile/ButtonFunctions.h"

#include "profile/Db_profilecontent.h"

namespace {

struct EntryRange {
    int firstEntry;
    int simulator;
    int firstValue;
    const char* const* names;
    int count;
};

const char* const kMultimedia[] = {"Web browser", "E-Mail",      "Media player", "Play/Pause",
                                   "Stop",        "Next Track",  "Prev Track",   "Volume up",
                                   "Volume down", "Mute",        "Calculator",   "My Computer"};
const char* const kProfiles[] = {"Profile 0",        "Profile 1",         "Profile 2",
                                 "Profile 3",        "Next profile",      "previous profile",
                                 "Profile cycle [+]", "Profile cycle [-]"};
const char* const kDpi[] = {"DPI level 1", "DPI level 2", "DPI level 3",   "DPI level 4",
                            "DPI [+]",     "DPI [-]",     "DPI cycle [+]", "DPI cycle [-]"};
// Mouse buttons of the rapid-fire list, kinds 11..15.
const char* const kRapidFireButtons[] = {"Left click", "Right click", "Mouse wheel click", "IE backward",
                                         "IE forward"};

// Multimedia entries are 91..99, then 910..912.
int multimediaIndex(int entryCode)
{
    // Example: 95 gives index 4 ("Stop") and 911 gives 10 ("Calculator"); any other code gives -1.
    if (entryCode >= 91 && entryCode <= 99)
        return entryCode - 91;
    if (entryCode >= 910 && entryCode <= 912)
        return entryCode - 910 + 9;
    return -1;
}

}  // namespace

std::optional<SButtonFunction> DirectButtonFunction(int entryCode)
{
    using namespace SimulatorCode;
    switch (entryCode) {
    case Disabled: return SButtonFunction{Disabled, 1, QStringLiteral("Disable")};
    case LeftButton: return SButtonFunction{LeftButton, 1, QStringLiteral("Left click")};
    case RightButton: return SButtonFunction{RightButton, 1, QStringLiteral("Right click")};
    case MiddleButton: return SButtonFunction{MiddleButton, 1, QStringLiteral("Mouse wheel click")};
    case Button4: return SButtonFunction{Button4, 1, QStringLiteral("IE backward")};
    case Button5: return SButtonFunction{Button5, 1, QStringLiteral("IE forward")};
    case SensorOnOff: return SButtonFunction{SensorOnOff, 1, QStringLiteral("Sensor on/off")};
    default: break;
    }
    if (const int m = multimediaIndex(entryCode); m >= 0)
        return SButtonFunction{Multimedia, m + 1, QLatin1String(kMultimedia[m])};
    if (entryCode >= 111 && entryCode <= 118)
        return SButtonFunction{ProfileSwitch, entryCode - 111, QLatin1String(kProfiles[entryCode - 111])};
    if (entryCode >= 121 && entryCode <= 128)
        return SButtonFunction{Dpi, entryCode - 120, QLatin1String(kDpi[entryCode - 121])};
    return std::nullopt;
}

SButtonFunction PositionButtonFunction(int button)
{
    switch (button) {
    case 0: return *DirectButtonFunction(SimulatorCode::LeftButton);
    case 1: return *DirectButtonFunction(SimulatorCode::RightButton);
    case 2: return *DirectButtonFunction(SimulatorCode::MiddleButton);
    case 3: return *DirectButtonFunction(SimulatorCode::Button4);
    case 4: return *DirectButtonFunction(SimulatorCode::Button5);
    // Button 5 gives DPI [+]; 6 and every other number not listed give DPI [-]. The dereferences
    // hold because every code used here is in DirectButtonFunction's switch or DPI range.
    case 5: return *DirectButtonFunction(125);  // DPI [+]
    default: return *DirectButtonFunction(126);  // DPI [-]
    }
}

std::optional<SButtonFunction> RapidFireMouseFunction(int entryCode, int count)
{
    if (entryCode < EntryCode::RapidFireLeft || entryCode > EntryCode::RapidFireButton5 || count < 1
        || count > kMaxRepeatCount)
        return std::nullopt;
    const int index = entryCode - EntryCode::RapidFireLeft;
    // Trace: entry 102 with count 5 gives index 1, kind 12, Object 12000005 and "Right click"; the
    // count bound of 9999 keeps the count below the million that separates kinds.
    const int kind = 11 + index;
    return SButtonFunction{SimulatorCode::RapidFire, kind * 1000000 + count, QLatin1String(kRapidFireButtons[index])};
}

QString RapidFireMouseLabel(const QString& translatedRapidFire, const QString& translatedButton, int entryCode)
{
    QString label = translatedRapidFire + QLatin1Char(' ') + translatedButton;
    // Only entry 103, the wheel click, is changed, and only where the translated text holds "Mouse
    // " in exactly that case.
    if (entryCode == EntryCode::RapidFireLeft + 2)
        label.remove(QStringLiteral("Mouse "));
    return label;
}

SKeyCombination DecodeKeyCombination(int object)
{
    SKeyCombination combination;
    // Undoes KeyboardObject: 3176500 gives modifiers 3 and keys 17, 65 and 0; with two digits a
    // key, a key above 99 cannot come back out.
    combination.modifiers = object / 1000000;
    combination.keys[0] = object % 1000000 / 10000;
    combination.keys[1] = object % 10000 / 100;
    combination.keys[2] = object % 100;
    return combination;
}

std::optional<int> RapidFireKeyValue(int count, int key)
{
    if (count < 1 || count > kMaxRepeatCount || key < 1 || key > kMaxRapidFireKey)
        return std::nullopt;
    // Count 20 with key 65 gives 20065; the key bound of 255 keeps the key within the lower three
    // digits.
    return count * 1000 + key;
}
