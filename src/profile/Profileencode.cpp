/*
 * Builds the device image from a set of profiles: the image is filled with 0xFF, a fixed header of
 * table offsets goes first, then each profile's settings, name and button texts, then the two
 * words of every button slot. A button that needs a macro gets a jump in its slot and a
 * far-address record pointing at nextMacroOffset, after which the compiler is handed the encoder
 * itself with a script built here or read from the macro file. Scripts come through a
 * MacroScriptReader, so each file is loaded once per build.
 */
#include "profile/Profileencode.h"

#include <QHash>

#include <memory>
#include <optional>

#include "app/App.h"
#include "macro/Db_profilemacrocontent.h"
#include "profile/MacroCompiler.h"
#include "settings/Errors.h"

using namespace ImageLayout;
using namespace ImageFields;

namespace {

// Written as words from byte 0; the table entries are the offsets of the image's tables, cast to
// 16 bits.
constexpr std::array<uint16_t, 16> kHeader{
    0x0000,  // checksum, stored when the image is packed
    0xFFFF, 0x0407, 0x0000, 0x0104, 0x0000,
    uint16_t(kResponseTimeTable), uint16_t(kReportRateTable), uint16_t(kDpiTable), uint16_t(kLedTable),
    0x0000,
    uint16_t(kButtonTable), uint16_t(kFixedPairTable),
    0xFFFF, 0xFFFF,
    uint16_t(kProfileNames),
};

// Consumer-page usages of the multimedia functions 1..12.
constexpr std::array<uint16_t, 12> kMultimediaUsages{
    0x223, 0x18A, 0x183, 0x0CD, 0x0B7, 0x0B5, 0x0B6, 0x0E9, 0x0EA, 0x0E2, 0x192, 0x194,
};
// Profile switches 0..7 and DPI functions 1..8.
constexpr std::array<uint16_t, 8> kProfileSwitchWords{
    DeviceWord::Profile0, DeviceWord::Profile0 + 1, DeviceWord::Profile0 + 2, DeviceWord::Profile0 + 3,
    DeviceWord::NextProfile, DeviceWord::PreviousProfile, DeviceWord::ProfileCycleUp, DeviceWord::ProfileCycleDown,
};
// Indexed by DPI function number minus one, whereas kProfileSwitchWords is indexed from 0.
constexpr std::array<uint16_t, 8> kDpiWords{
    DeviceWord::DpiLevel1, DeviceWord::DpiLevel1 + 1, DeviceWord::DpiLevel1 + 2, DeviceWord::DpiLevel1 + 3,
    DeviceWord::DpiUp, DeviceWord::DpiDown, DeviceWord::DpiCycleUp, DeviceWord::DpiCycleDown,
};
// Native buttons 0..4 (left, right, middle, button 4, button 5).
constexpr std::array<uint16_t, 5> kNativeButtonBits{
    MouseBit::Left, MouseBit::Right, MouseBit::Middle, MouseBit::Button4, MouseBit::Button5,
};

// Rapid-fire kinds of the mouse buttons (Object / 1,000,000).
constexpr int kRapidFireLeft = 11;
// Kinds 11..15 pick the five rows of RapidFireScript's mouse actions in order; any other kind is a
// keyboard rapid fire.
constexpr int kRapidFireButton5 = 15;
// Every repetition compiles to four words; more repetitions than the macro
// area holds only need to show the overflow, not to be generated.
constexpr int kRapidFireCountLimit = (kImageSize - kMacroArea) / 2 / 4 + 1;

// Which of the two slot words receives the jump to the far-address record; None leaves both words
// as planned.
enum class JumpAt { None, Press, Release };

// A plan without words leaves the slot at the image fill; macro marks buttons that also get a
// far-address record and a compiled macro.
struct ButtonPlan {
    std::optional<std::array<uint16_t, 2>> words;  // press, release; a jump is filled in later
    JumpAt jump = JumpAt::None;
    bool macro = false;
};

// A mouse-button simulator matching the button's own position keeps Native; otherwise, e.g. button
// 0 set to the right button gives native 1 and MousePress and MouseRelease with MouseBit::Right.
// Macros jump at press or release by repeat type, hold loops jump at press and end at release,
// keyboard and rapid fire always jump at press. An Object out of range, or an unknown simulator,
// gives an empty plan.
ButtonPlan planButton(const SdbTriggerContent& trigger, int button)
{
    using namespace DeviceWord;
    const int object = trigger.Object;
    const auto pair = [](uint16_t press, uint16_t release) {
        return std::optional<std::array<uint16_t, 2>>(std::array<uint16_t, 2>{press, release});
    };
    switch (trigger.Simulator) {
    case SimulatorCode::Disabled:
        return {pair(Disabled, Disabled)};
    case SimulatorCode::LeftButton:
    case SimulatorCode::RightButton:
    case SimulatorCode::MiddleButton:
    case SimulatorCode::Button4:
    case SimulatorCode::Button5: {
        const int native = trigger.Simulator - SimulatorCode::LeftButton;
        if (native == button)
            return {pair(Native, Native)};
        const uint16_t bit = kNativeButtonBits[size_t(native)];
        return {pair(uint16_t(MousePress | bit), uint16_t(MouseRelease | bit))};
    }
    case SimulatorCode::Macro:
        switch (object) {
        case RepeatType::PressOnce:
        case RepeatType::PressLoop:
            return {pair(Jump, Native), JumpAt::Press, true};
        case RepeatType::ReleaseOnce:
        case RepeatType::ReleaseLoop:
            return {pair(Native, Jump), JumpAt::Release, true};
        case RepeatType::HoldLoop:
            return {pair(Jump, End), JumpAt::Press, true};
        default:
            return {std::nullopt, JumpAt::None, true};
        }
    case SimulatorCode::Keyboard:
    case SimulatorCode::RapidFire:
        return {pair(Jump, Native), JumpAt::Press, true};
    case SimulatorCode::Multimedia:
        if (object < 1 || object > int(kMultimediaUsages.size()))
            return {};
        // Object 1 selects the first usage, so Object 4 adds 0x0CD to both the press and the
        // release base.
        return {pair(uint16_t(ConsumerPress + kMultimediaUsages[size_t(object - 1)]),
                     uint16_t(ConsumerRelease + kMultimediaUsages[size_t(object - 1)]))};
    case SimulatorCode::ProfileSwitch:
        if (object < 0 || object >= int(kProfileSwitchWords.size()))
            return {};
        return {pair(kProfileSwitchWords[size_t(object)], Native)};
    case SimulatorCode::Dpi:
        if (object < 1 || object > int(kDpiWords.size()))
            return {};
        return {pair(kDpiWords[size_t(object - 1)], Native)};
    case SimulatorCode::SensorOnOff:
        return {pair(SensorOnOff, Native)};
    default:
        return {};
    }
}

// At most 31 units and the terminator, so that the text never reaches the
// neighbouring slot; a surrogate pair is not cut in half.
void writeText(DeviceImage& image, int offset, const QString& text)
{
    // Each unit takes one word. If the cut leaves a high surrogate last, it is dropped as well: a
    // 40-unit text whose unit 30 is a high surrogate keeps 30 units and gets its terminator at
    // offset + 60.
    qsizetype length = qMin<qsizetype>(text.size(), kMaxTextUnits);
    if (length < text.size() && length > 0 && text[length - 1].isHighSurrogate())
        --length;
    for (qsizetype i = 0; i < length; ++i)
        image.setWord(offset + 2 * int(i), text[i].unicode());
    image.setWord(offset + 2 * int(length), 0x0000);
}

// Field values outside their ranges are clamped, so that no field spills
// into the bits of another.
QString keyLine(const char* action, int code)
{
    return QStringLiteral("%1 %2 1").arg(QLatin1String(action)).arg(code);
}

}  // namespace

// Example: PollingRate 0 stores 10 in both bytes (0x0A0A) and 9 stores 0x0101; AxisX 1600 with
// AxisY 800 gives x 16, y 8 and the word 0x0810. ButtonResponseTime is a 1-based index into
// kResponseTimes, and the LED byte ORs the brightness entry, the angle-snapping flag and Mode
// 0..3.
void EncodeProfileSettings(DeviceImage& image, int r, const SdbProfile& profile)
{
    const int response = qBound(1, profile.ButtonResponseTime, int(kResponseTimes.size()));
    const int enableDpi = qBound(0, profile.EnableDPI, 3);
    image.setWord(ResponseTimeOffset(r), uint16_t(kResponseTimes[size_t(response - 1)] | (enableDpi << kEnableDpiShift)));

    const int rate = 10 - qBound(0, profile.PollingRate, 9);
    image.setWord(ReportRateOffset(r), uint16_t(rate * 0x0101));

    for (int k = 0; k < kDpiLevelCount; ++k) {
        const int x = qBound(0, profile.AxisX[k] / 100, 0xFF);
        const int y = qBound(0, profile.AxisY[k] / 100, 0xFF);
        image.setWord(DpiOffset(r, k), uint16_t((y << 8) | x));
        image.setWord(DpiOffset(r, k) + 2, 0x0000);
    }

    const uint8_t led = kBrightness[size_t(qBound(0, profile.LEDBrightness, 5))]
                        | (profile.AngleSanpping ? kAngleSnapping : 0) | uint8_t(qBound(0, profile.Mode, 3));
    const Rgb& color = kColors[size_t(qBound(0, profile.Color, 6))];
    image.setByte(LedOffset(r), led);
    image.setByte(LedOffset(r) + 1, color.red);
    image.setByte(LedOffset(r) + 2, color.green);
    image.setByte(LedOffset(r) + 3, color.blue);
}

// A file LoadMacro rejects gives an empty script; no error is raised here.
QString ReadMacroScript(const QString& path)
{
    TdbProfileMacroContent content;
    if (!content.LoadMacro(path))
        return {};
    return content.macro.Syntax;
}

// The cache sits in a shared_ptr captured by value, so every copy of the returned reader shares
// it. Keys are the path text as given, and empty results of failed loads are cached too, so each
// path is read at most once per reader.
MacroScriptReader CachingMacroScriptReader()
{
    auto scripts = std::make_shared<QHash<QString, QString>>();
    return [scripts](const QString& path) {
        const auto found = scripts->constFind(path);
        if (found != scripts->constEnd())
            return *found;
        return *scripts->insert(path, ReadMacroScript(path));
    };
}

// Macro buttons store their own text; keyboard buttons, e.g. Object 1000004 with Text "A", give
// "Keyboard 1000004 A"; any other button gets its simulator and Object numbers.
QString ButtonText(const SdbTriggerContent& trigger)
{
    if (trigger.Simulator == SimulatorCode::Macro)
        return trigger.Text;
    if (trigger.Simulator == SimulatorCode::Keyboard)
        return QStringLiteral("Keyboard %1 %2").arg(trigger.Object).arg(trigger.Text);
    return QStringLiteral("%1 %2").arg(trigger.Simulator).arg(trigger.Object);
}

// Object is decimal-packed: the digits above the sixth, masked to a byte, are modifier bits and
// the last six digits are three two-digit key codes. For example 2040506 gives modifier bit 1 and
// keys 4, 5, 6: the modifier and 4, 5, 6 go down, then the delay, then 6, 5, 4 and the modifier go
// up. Zero key digits are skipped.
QStringList KeyboardScript(int object)
{
    const int modifiers = (object / 1000000) & 0xFF;
    const int keys = object % 1000000;
    const std::array<int, 3> codes{(keys / 10000) & 0xFF, (keys / 100 % 100) & 0xFF, (keys % 100) & 0xFF};
    // A lone modifier key code in the key digits stands for no key.
    const bool lone = keys >= ModifierBit::kFirstModifierKey && keys <= ModifierBit::kLastModifierKey;

    QStringList lines;
    for (int i = 0; i < 8; ++i)
        if (modifiers & (1 << i))
            lines << keyLine("keydown", ModifierBit::kFirstModifierKey + i);
    if (!lone)
        for (int code : codes)
            if (code != 0)
                lines << keyLine("keydown", code);
    lines << QStringLiteral("delay 12");
    if (!lone)
        for (auto it = codes.rbegin(); it != codes.rend(); ++it)
            if (*it != 0)
                lines << keyLine("keyup", *it);
    for (int i = 7; i >= 0; --i)
        if (modifiers & (1 << i))
            lines << keyLine("keyup", ModifierBit::kFirstModifierKey + i);
    return lines;
}

QStringList RapidFireScript(int object)
{
    static const char* const kMouseActions[][2] = {
        {"leftdown", "leftup"},         {"rightdown", "rightup"},     {"middledown", "middleup"},
        {"button4down", "button4up"}, {"button5down", "button5up"},
    };
    // Mouse kinds take the low six digits as the count, so 12000005 is five right-button clicks.
    // Otherwise the thousands and above are the count and the low three digits the key, so 10004
    // repeats key 4 ten times.
    const int kind = object / 1000000;
    QString down;
    QString up;
    int count = 0;
    if (kind >= kRapidFireLeft && kind <= kRapidFireButton5) {
        count = object % 1000000;
        down = QLatin1String(kMouseActions[kind - kRapidFireLeft][0]) + QStringLiteral(" 1");
        up = QLatin1String(kMouseActions[kind - kRapidFireLeft][1]) + QStringLiteral(" 1");
    } else {
        count = object / 1000;
        const int key = (object % 1000) & 0xFF;
        down = keyLine("keydown", key);
        up = keyLine("keyup", key);
    }
    count = qMin(count, kRapidFireCountLimit);
    const QString delay = QStringLiteral("delay 12");
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << down << delay << up << delay;
    return lines;
}

void TProfileEncode::BuildDeviceImage()
{
    const TApp& app = App();
    BuildDeviceImage(app.profileContent.profiles, app.profileNames, CachingMacroScriptReader());
}

void TProfileEncode::BuildDeviceImage(const SdbProfileSet& profiles, const ProfileNames& names,
                                      const MacroScriptReader& readScript)
{
    // Bytes no later step writes stay 0xFF, and resetting nextMacroOffset makes each build place
    // its first macro at kMacroArea.
    image.fill(0xFF);
    for (size_t i = 0; i < kHeader.size(); ++i)
        image.setWord(int(2 * i), kHeader[i]);
    nextMacroOffset = kMacroArea;

    for (int r = 0; r < kProfileCount; ++r) {
        EncodeProfileSettings(image, r, profiles[r]);
        writeText(image, ProfileNameOffset(r), names[r]);
        for (int o = 0; o < kButtonCount; ++o)
            writeText(image, ButtonTextOffset(r, o), ButtonText(profiles[r].triggers[o]));
    }

    for (int r = 0; r < kProfileCount; ++r) {
        image.setWord(FixedPairOffset(r), DeviceWord::Native);
        image.setWord(FixedPairOffset(r) + 2, DeviceWord::Native);
        for (int o = 0; o < kButtonCount; ++o) {
            const SdbTriggerContent& trigger = profiles[r].triggers[o];
            const ButtonPlan plan = planButton(trigger, o);
            const int slot = ButtonSlotOffset(r, o);
            if (plan.words) {
                // The jump counts from its own word to the record, which sits
                // as far into the far-address slot as the jump into its slot.
                const uint16_t jump = uint16_t(DeviceWord::Jump | (FarAddressSlotOffset(r, o) - slot));
                // Only the word named by plan.jump is replaced by the jump; the other keeps its
                // planned word.
                image.setWord(slot, plan.jump == JumpAt::Press ? jump : (*plan.words)[0]);
                image.setWord(slot + 2, plan.jump == JumpAt::Release ? jump : (*plan.words)[1]);
            }
            if (!plan.macro)
                continue;

            // A release jump sits in the slot's second word, so its record starts two bytes
            // further into the far-address slot, keeping jump and record the same distance apart.
            const int record = FarAddressSlotOffset(r, o) + (plan.jump == JumpAt::Release ? 2 : 0);
            // The address is absolute and split over three words; 0x012345 stores 0x01, 0x23 and
            // 0x45 in the low bytes of the high, middle and low words.
            const int address = kBaseAddress + nextMacroOffset;
            image.setWord(record, uint16_t(DeviceWord::FarAddressHigh | ((address >> 16) & 0xFF)));
            image.setWord(record + 2, uint16_t(DeviceWord::FarAddressMiddle | ((address >> 8) & 0xFF)));
            image.setWord(record + 4, uint16_t(DeviceWord::FarAddressLow | (address & 0xFF)));

            try {
                // Keyboard and rapid-fire scripts always compile as PressOnce; only macro files
                // use the button's own repeat type.
                if (trigger.Simulator == SimulatorCode::Macro)
                    CompileMacroText(*this, readScript(trigger.MacroPath), trigger.Object);
                else if (trigger.Simulator == SimulatorCode::Keyboard)
                    CompileMacro(*this, KeyboardScript(trigger.Object), RepeatType::PressOnce);
                else
                    CompileMacro(*this, RapidFireScript(trigger.Object), RepeatType::PressOnce);
            } catch (const ConversionError& error) {
                // Only a ConversionError gets the location added; the button is reported 1-based
                // and the profile 0-based, so r 0, o 2 reads "profile 0, button 3".
                QString where = QStringLiteral("profile %1, button %2").arg(r).arg(o + 1);
                if (trigger.Simulator == SimulatorCode::Macro)
                    where += QStringLiteral(", macro file %1").arg(trigger.MacroPath);
                throw ConversionError(QStringLiteral("%1 (%2)").arg(error.message(), where));
            }
        }
    }
}
