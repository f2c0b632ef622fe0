/*
 * Rebuilds the editable profiles from a memory image read from the mouse. DecodeImageIntoProfiles
 * first decodes every profile's settings, then the profile names, and then each button's text
 * through ButtonDecoder. ButtonDecoder turns a known text into a built-in assignment, and any
 * other text into a macro whose file RebuildMacroFile recreates. DecodeDumpIntoProfiles reads the
 * dump file and decodes it into the application's profiles. It then writes the names read to the
 * index, saves the profile set and calls the optional hooks. Fields that the image leaves
 * unwritten or that match no known encoding keep their earlier values.
 */
#include "device/ConfigurationReadback.h"

#include <QRegularExpression>

#include <optional>

#include "app/App.h"
#include "device/MacroDump.h"
#include "macro/Db_profilemacrocontent.h"
#include "profile/ButtonFunctions.h"
#include "profile/MacroDecoder.h"
#include "profile/Mousekeyboardtable.h"
#include "settings/Errors.h"
#include "settings/Getinifile.h"
#include "settings/Stringprocessunit.h"
#include "settings/Subroutines.h"
#include "settings/TextFile.h"

using namespace ImageLayout;

namespace {

// Marks a text unit that was never written.
constexpr uint16_t kAbsentUnit = 0xFFFF;

// Up to 32 units, ended early by a 0x0000 unit; 0xFFFF units are dropped.
// nullopt when the first unit is 0xFFFF (no text was written there). The
// text becomes names, file names, index values and XML, so it is cleaned of
// what none of them can carry.
std::optional<QString> readText(const DeviceImage& image, int offset)
{
    if (image.word(offset) == kAbsentUnit)
        return std::nullopt;
    QString text;
    for (int i = 0; i < kTextSlotUnits; ++i) {
        const uint16_t unit = image.word(offset + 2 * i);
        if (unit == 0x0000)
            break;
        // Unwritten units inside the text are skipped, so 'A', 0xFFFF, 'B', 0x0000 reads as "AB".
        if (unit != kAbsentUnit)
            text.append(QChar(char16_t(unit)));
    }
    return CleanText(text);
}

// Any text that StrToIntStrict rejects gives nullopt instead of an exception.
std::optional<int> decimal(const QString& text)
{
    try {
        return StrToIntStrict(text);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

// The index n of `text` among "first" .. "last" in decimal, if any.
std::optional<int> numberIn(const QString& text, int first, int last)
{
    // Compares against the plain decimal spelling, so numberIn("3", 1, 12) is 3, while "03" or
    // "+3" give nullopt.
    for (int n = first; n <= last; ++n)
        if (text == QString::number(n))
            return n;
    return std::nullopt;
}

// Each setting is changed only when the image holds one of the known encodings; otherwise the
// profile keeps its earlier value. There is no break, so if several table entries match, the last
// one wins.
void decodeSettings(const DeviceImage& image, int r, SdbProfile& profile)
{
    using namespace ImageFields;
    const uint8_t response = image.byte(ResponseTimeOffset(r));
    for (size_t i = 0; i < kResponseTimes.size(); ++i)
        if (kResponseTimes[i] == response)
            profile.ButtonResponseTime = int(i) + 1;

    const uint16_t rate = image.word(ReportRateOffset(r));
    // The word must repeat the same byte n in both halves, for n from 1 to 10. For example, 0x0303
    // gives n = 3 and PollingRate 7, and 0x0A0A gives 0.
    for (int n = 1; n <= 10; ++n)
        if (rate == n * 0x0101)
            profile.PollingRate = 10 - n;

    for (int k = 0; k < kDpiLevelCount; ++k) {
        // Each DPI level takes two bytes, X then Y, in steps of 100, so a byte of 16 gives 1600.
        profile.AxisX[k] = image.byte(DpiOffset(r, k)) * 100;
        profile.AxisY[k] = image.byte(DpiOffset(r, k) + 1) * 100;
    }

    const int led = LedOffset(r);
    for (size_t c = 0; c < kColors.size(); ++c)
        if (image.byte(led + 1) == kColors[c].red && image.byte(led + 2) == kColors[c].green
            && image.byte(led + 3) == kColors[c].blue)
            profile.Color = int(c);
    // The byte before the colour holds the brightness bits, the angle-snapping bit and the mode
    // bits. A mode above 3 is ignored.
    const uint8_t flags = image.byte(led);
    for (size_t b = 0; b < kBrightness.size(); ++b)
        if ((flags & kBrightnessMask) == kBrightness[b])
            profile.LEDBrightness = int(b);
    profile.AngleSanpping = (flags & kAngleSnapping) != 0;
    if ((flags & kModeMask) <= 3)
        profile.Mode = flags & kModeMask;
}

QString rapidFireText(const DeviceImage& image, int r, int o, int object, const TranslateText& translate)
{
    const QString prefix = translate(QStringLiteral("Rapid fire")) + QLatin1Char(' ');
    // The millions digit picks the rapid-fire class; for example, 12000000 to 12999999 give the
    // right click. Other values use the key that FindRapidFireKey finds for this button.
    switch (object / 1000000) {
    case 11: return prefix + translate(QStringLiteral("Left click"));
    case 12: return prefix + translate(QStringLiteral("Right click"));
    // Removes "Mouse " from the combined text, so the untranslated label reads "Rapid fire wheel
    // click".
    case 13: return QString(prefix + translate(QStringLiteral("Mouse wheel click"))).remove(QStringLiteral("Mouse "));
    // Mouse buttons 4 and 5 are the browser's Back and Forward, named as the
    // native assignments and the pop-up lists name them.
    case 14: return prefix + translate(QStringLiteral("IE backward"));
    case 15: return prefix + translate(QStringLiteral("IE forward"));
    default: return prefix + KeyName(FindRapidFireKey(image, r, o));
    }
}

// A keyboard button's label. The slot holds 31 characters with the number
// before the label, so a long combination arrives cut off; the number still
// tells the whole combination, and its full label is taken when the text
// filled its slot and the stored label begins the full one.
QString keyboardLabel(int object, const QString& stored, bool slotFull)
{
    if (!slotFull)
        return stored;
    const SKeyCombination combination = DecodeKeyCombination(object);
    // Trailing zero keys are dropped, so keys {k1, k2, 0} give a count of 2.
    int keyCount = 3;
    while (keyCount > 0 && combination.keys[keyCount - 1] == 0)
        --keyCount;
    const QString full = KeyComboText(combination.modifiers * 16, combination.keys[0], combination.keys[1],
                                      combination.keys[2], keyCount);
    // The full label is used only when it extends the stored one; otherwise the stored text stays.
    return full.size() > stored.size() && full.startsWith(stored) ? full : stored;
}

// Holds only references, so it must not outlive the arguments it was built from. Macro buttons add
// their file paths to result_.
class ButtonDecoder {
public:
    ButtonDecoder(const DeviceImage& image, const QString& macroDir, const TranslateText& translate,
                  const MacroFileSink& sink, ReadbackResult& result)
        : image_(image), macroDir_(macroDir), translate_(translate), sink_(sink), result_(result)
    {
    }

    // The first word of the text picks the class and the second word is its number. The branches
    // are tried in order, and a text that fits none of them is taken as a macro name. Profile
    // switches index their table from 0; the native, multimedia and DPI tables are indexed by the
    // number minus one.
    void decode(int r, int o, const QString& text, SdbTriggerContent& trigger)
    {
        static const char* const kNative[] = {"Disable", "Left click", "Right click", "Mouse wheel click",
                                              "IE backward", "IE forward"};
        static const char* const kMultimedia[] = {"Web browser", "E-Mail",     "Media player", "Play/Pause",
                                                  "Stop",        "Next Track", "Prev Track",   "Volume up",
                                                  "Volume down", "Mute",       "Calculator",   "My Computer"};
        static const char* const kProfileSwitch[] = {"Profile 0",    "Profile 1",        "Profile 2",
                                                     "Profile 3",    "Next profile",     "previous profile",
                                                     "Profile cycle [+]", "Profile cycle [-]"};
        static const char* const kDpi[] = {"DPI level 1", "DPI level 2", "DPI level 3",   "DPI level 4",
                                           "DPI [+]",     "DPI [-]",     "DPI cycle [+]", "DPI cycle [-]"};

        const QChar blank(QLatin1Char(' '));
        const QString f0 = GetField(text, blank, 0);
        const QString f1 = GetField(text, blank, 1);
        // nullopt unless the first word is exactly a decimal code in the simulator range.
        const std::optional<int> simulator = numberIn(f0, SimulatorCode::Disabled, SimulatorCode::SensorOnOff);

        if (simulator && *simulator <= SimulatorCode::Button5 && f1 == QLatin1String("1")) {
            set(trigger, *simulator, 1, translate_(QLatin1String(kNative[*simulator - 1])));
        } else if (f0 == QLatin1String("Keyboard")) {
            // A number field that is not a number leaves the button as it was.
            if (const auto object = decimal(f1))
                set(trigger, SimulatorCode::Keyboard, *object, keyboardLabel(*object, GetField(text, blank, 2),
                                                                           text.size() >= kMaxTextUnits));
        } else if (simulator == SimulatorCode::Multimedia && numberIn(f1, 1, 12)) {
            const int object = *numberIn(f1, 1, 12);
            set(trigger, SimulatorCode::Multimedia, object, translate_(QLatin1String(kMultimedia[object - 1])));
        } else if (simulator == SimulatorCode::RapidFire) {
            if (const auto object = decimal(f1))
                set(trigger, SimulatorCode::RapidFire, *object, rapidFireText(image_, r, o, *object, translate_));
        } else if (simulator == SimulatorCode::ProfileSwitch && numberIn(f1, 0, 7)) {
            const int object = *numberIn(f1, 0, 7);
            set(trigger, SimulatorCode::ProfileSwitch, object, translate_(QLatin1String(kProfileSwitch[object])));
        } else if (simulator == SimulatorCode::Dpi && numberIn(f1, 1, 8)) {
            const int object = *numberIn(f1, 1, 8);
            set(trigger, SimulatorCode::Dpi, object, translate_(QLatin1String(kDpi[object - 1])));
        } else if (simulator == SimulatorCode::SensorOnOff && f1 == QLatin1String("1")) {
            set(trigger, SimulatorCode::SensorOnOff, 1, translate_(QStringLiteral("Sensor on/off")));
        } else {
            decodeMacro(r, o, text, trigger);
        }
    }

private:
    // Texts of other classes name no macro file.
    static void set(SdbTriggerContent& trigger, int simulator, int object, const QString& text)
    {
        // Every trigger field is overwritten, so nothing from an earlier macro assignment remains.
        trigger.Simulator = simulator;
        trigger.Object = object;
        trigger.Text = text;
        trigger.MacroName.clear();
        trigger.MacroPath.clear();
    }

    // The text names the macro; it becomes a file name, so it is made safe
    // first and the safe name is used throughout.
    void decodeMacro(int r, int o, const QString& text, SdbTriggerContent& trigger)
    {
        const QString name = SafeMacroFileName(text);
        const QString base = macroDir_ + name;
        bool written = false;
        trigger.Simulator = SimulatorCode::Macro;
        // Object receives the macro mode, or 0 when no macro decodes for this button.
        trigger.Object = RebuildMacroFile(image_, r, o, base, &written, sink_);
        trigger.Text = name;
        trigger.MacroName = name;
        trigger.MacroPath = base + QStringLiteral(".mac");
        // When the button has no macro in the image, nothing is recorded as written or failed,
        // though the trigger still names the path.
        if (!ButtonMacroOffset(image_, r, o))
            return;
        (written ? result_.macroFilesWritten : result_.macroFilesFailed) << trigger.MacroPath;
    }

    const DeviceImage& image_;
    const QString& macroDir_;
    const TranslateText& translate_;
    const MacroFileSink& sink_;
    ReadbackResult& result_;
};

}  // namespace

// For " ..a/b.. " the forbidden '/' becomes '_', the ".." runs shrink to ".", and the edge spaces
// and dots are trimmed, which leaves "a_b".
QString SafeMacroFileName(const QString& text)
{
    static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
    QString name;
    name.reserve(text.size());
    for (QChar c : CleanText(text))
        name.append(kForbidden.contains(c) ? QLatin1Char('_') : c);
    // Repeated because a single replace turns "..." into "..".
    while (name.contains(QLatin1String("..")))
        name.replace(QLatin1String(".."), QLatin1String("."));
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && (name[begin].isSpace() || name[begin] == QLatin1Char('.')))
        ++begin;
    while (end > begin && (name[end - 1].isSpace() || name[end - 1] == QLatin1Char('.')))
        --end;
    name = name.mid(begin, end - begin);
    // A name with nothing left, for example "...", becomes "Macro".
    if (name.isEmpty())
        return QStringLiteral("Macro");
    // Device names of Windows cannot be files whatever their extension, and
    // "DefaultMacro" is hidden from every macro list.
    static const QRegularExpression kReserved(QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9]|DefaultMacro) *(\\..*)?$"),
                                              QRegularExpression::CaseInsensitiveOption);
    // "nul" becomes "_nul", and "con.txt" or "COM1 .x" get a leading underscore too.
    if (kReserved.match(name).hasMatch())
        name.prepend(QLatin1Char('_'));
    return name;
}

int RebuildMacroFile(const DeviceImage& image, int profile, int button, const QString& basePath, bool* written,
                     const MacroFileSink& sink)
{
    // Cleared first so that every early return reports "not written".
    if (written)
        *written = false;
    const std::optional<DecodedMacro> macro = DecodeButtonMacro(image, profile, button);
    if (!macro)
        return 0;
    const QString path = basePath + QStringLiteral(".mac");
    const SdbMacro content = DecodedMacroFile(*macro);
    // A given sink takes the place of CreateMacroFile for the write.
    const bool ok = sink ? sink(path, content) : CreateMacroFile(path, content);
    if (written)
        *written = ok;
    // The mode is returned even when the write failed; only *written tells the two cases apart.
    return macro->mode;
}

ReadbackResult DecodeImageIntoProfiles(const DeviceImage& image, SdbProfileSet& profiles, ProfileNames& names,
                                       const QString& macroDir, const TranslateText& translate,
                                       const MacroFileSink& sink)
{
    ReadbackResult result;
    // profiles and names must each hold kProfileCount entries. Names and buttons whose text was
    // never written keep their earlier entries.
    for (int r = 0; r < kProfileCount; ++r)
        decodeSettings(image, r, profiles[r]);
    for (int k = 0; k < kProfileCount; ++k) {
        if (const auto name = readText(image, ProfileNameOffset(k))) {
            names[k] = *name;
            result.nameRead[k] = true;
        }
    }
    ButtonDecoder buttons(image, macroDir, translate, sink, result);
    for (int r = 0; r < kProfileCount; ++r)
        for (int o = 0; o < kButtonCount; ++o)
            if (const auto text = readText(image, ButtonTextOffset(r, o)))
                buttons.decode(r, o, *text, profiles[r].triggers[o]);
    return result;
}

ReadbackResult DecodeDumpIntoProfiles(const ReadbackHooks& hooks)
{
    const std::optional<DumpContent> dump = ReadDumpFile(DumpFilePath());
    // Without a readable dump, nothing is changed or saved and an empty result is returned.
    if (!dump)
        return {};
    TApp& app = App();
    const ReadbackResult result =
        DecodeImageIntoProfiles(dump->image, app.profileContent.profiles, app.profileNames, app.macroDir,
                                [&app](const QString& text) { return app.Translate(text); });
    for (int k = 0; k < kProfileCount; ++k) {
        // Only names that were actually read are shown and written to the index of the current
        // language.
        if (!result.nameRead[k])
            continue;
        if (hooks.showProfileName)
            hooks.showProfileName(k, app.profileNames[k]);
        WriteIndexValue(app.language, QStringLiteral("ProfileName%1").arg(k), app.profileNames[k]);
    }
    // The copy lets the returned result also carry the save outcome; saveError is filled only when
    // saving failed.
    ReadbackResult saved = result;
    saved.profileSetSaved = app.profileContent.SaveProfileSet();
    if (!saved.profileSetSaved)
        saved.saveError = LastWriteError();
    // Pages are reloaded after the save, whether it succeeded or not.
    if (hooks.reloadPages)
        hooks.reloadPages();
    return saved;
}
