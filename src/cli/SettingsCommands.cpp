// show and set: the profiles' settings in plain terms, from the mouse or a
// file, and changes to them written to the mouse as one image.
#include <QJsonArray>
#include <QJsonObject>
#include <QHash>

#include <optional>

#include "cli/ButtonArgument.h"
#include "cli/Command.h"
#include "cli/CommandSupport.h"
#include "cli/DeviceSupport.h"
#include "device/ConfigurationReadback.h"
#include "device/DeviceLock.h"
#include "device/MacroImage.h"
#include "device/MemoryTransfer.h"
#include "profile/DeviceWords.h"
#include "profile/MacroDecoder.h"
#include "settings/Subroutines.h"

using namespace ImageLayout;
using namespace ImageFields;

namespace {

// In show it limits the output to one profile; in set it names the profile to change.
const QCommandLineOption kProfileOption(QStringLiteral("profile"), QString(), QStringLiteral("N"));
const QCommandLineOption kDryRunOption(QStringLiteral("dry-run"));

// A code is its position in the list: LED mode 2 is "flashing" and colour 4 is "blue". Macro mode
// codes start at 1, so the lookups subtract one.
const QStringList kLedModes{QStringLiteral("off"), QStringLiteral("on"), QStringLiteral("flashing"),
                            QStringLiteral("breathing")};
const QStringList kColorNames{QStringLiteral("red"),  QStringLiteral("white"), QStringLiteral("yellow"),
                              QStringLiteral("green"), QStringLiteral("blue"), QStringLiteral("aqua"),
                              QStringLiteral("fuchsia")};
const QStringList kMacroModes{QStringLiteral("Press to run once"), QStringLiteral("Release to run once"),
                              QStringLiteral("Press to loop"), QStringLiteral("Release to loop"),
                              QStringLiteral("Hold to loop")};

// The report rate in Hz of code 0..9 (every 10 - code milliseconds).
int rateHz(int code)
{
    // Code 0 gives 1000/10 = 100 Hz, code 3 gives 1000/7 = 142 (integer division), code 9 gives
    // 1000/1 = 1000 Hz.
    return 1000 / (10 - code);
}

// The response time of code 1..10 as text in milliseconds.
QString responseText(int code)
{
    // The table is in quarter milliseconds, hence /4.0, and the clamp keeps any stored code inside
    // it. QString::number drops trailing zeros, so an entry of 2 reads "0.5" and 4 reads "1".
    return QString::number(kResponseTimes[size_t(qBound(1, code, 10) - 1)] / 4.0);
}

// Everything show and set need from one image: the bytes as read, the decoded profiles and names,
// and the scripts of the macro buttons.
struct Configuration {
    DeviceImage image;
    SdbProfileSet profiles{};
    ProfileNames names;
    // The script of each macro button, by the path its assignment names:
    // one path per button, so that two macros of one name stay apart.
    QHash<QString, QString> macroScripts;
};

Configuration decode(const DeviceImage& image)
{
    Configuration configuration{image, {}, DefaultProfileNames(), {}};
    // The macros stay in memory: the tool writes no macro files.
    DecodeImageIntoProfiles(image, configuration.profiles, configuration.names, QString(),
                            [](const QString& text) { return text; },
                            [](const QString&, const SdbMacro&) { return true; });
    for (int r = 0; r < kProfileCount; ++r) {
        // The active level sits in the upper bits of the response-time word; set's "level" change
        // owns the byte after that offset.
        configuration.profiles[size_t(r)].EnableDPI = image.word(ResponseTimeOffset(r)) >> kEnableDpiShift;
        for (int o = 0; o < kButtonCount; ++o) {
            SdbTriggerContent& trigger = configuration.profiles[size_t(r)].triggers[size_t(o)];
            if (trigger.Simulator != SimulatorCode::Macro)
                continue;
            // Profile 2, button index 4 gives "mouse:2/5". encodeButtons looks scripts up by this
            // same path.
            trigger.MacroPath = QStringLiteral("mouse:%1/%2").arg(r).arg(o + 1);
            // A macro that cannot be decoded leaves no script. encodeButtons then falls back to
            // ReadMacroScript for that path.
            if (const std::optional<DecodedMacro> macro = DecodeButtonMacro(image, r, o))
                configuration.macroScripts.insert(trigger.MacroPath, DecodedMacroFile(*macro).Syntax);
        }
    }
    return configuration;
}

// The mouse's image (read now), or a file's: an image, a dump or a profile file.
std::optional<DeviceImage> loadImage(const CommandArguments& args, const QString& mouse)
{
    if (mouse.isEmpty()) {
        const QString file = args.positional().value(0);
        // Without a mouse the positional file is read: a .pof in any letter case is encoded with
        // the default names, anything else goes to LoadImageOrDump.
        if (file.endsWith(QLatin1String(".pof"), Qt::CaseInsensitive))
            return DeviceImage::FromBytes(EncodeProfileFile(file, DefaultProfileNames()));
        return LoadImageOrDump(file);
    }
    QString failedStep;
    std::optional<QByteArray> bytes;
    {
        ProgressBar bar(QStringLiteral("read"));
        bytes = ReadDeviceMemory(mouse, [&](int percent) { bar.Show(percent); }, &failedStep);
    }
    if (!bytes) {
        // Only the two memory steps get the device-failure wording; any other step text is printed
        // as it came.
        if (failedStep != QLatin1String("OpenMemoryAccess") && failedStep != QLatin1String("ReadMemory"))
            ReportFailure(failedStep);  // the mouse's lock: who holds it
        else
            DeviceFailure(QStringLiteral("the read"), mouse, failedStep);
        return std::nullopt;
    }
    return DeviceImage::FromBytes(*bytes);
}

QList<int> chosenProfiles(const CommandArguments& args)
{
    // Without --profile all four profiles are shown, in order 0..3.
    if (!args.isSet(kProfileOption.names().first()))
        return {0, 1, 2, 3};
    return {args.number(kProfileOption.names().first(), 0, kProfileCount - 1)};
}

// Mouse buttons are kinds 11..15 with the count below a million, keys the
// count in thousands above the key.
int rapidFireCount(const SdbTriggerContent& trigger)
{
    // Object 11000025 gives 25 through the remainder; a key with Object 65003 gives 65 through the
    // division.
    return trigger.Object >= 11000000 ? trigger.Object % 1000000 : trigger.Object / 1000;
}

QJsonObject profileJson(const Configuration& configuration, int r)
{
    const SdbProfile& profile = configuration.profiles[size_t(r)];
    QJsonArray levels;
    for (int k = 0; k < kDpiLevelCount; ++k)
        levels.append(QJsonObject{{QStringLiteral("x"), profile.AxisX[size_t(k)]},
                                  {QStringLiteral("y"), profile.AxisY[size_t(k)]}});
    QJsonArray buttons;
    for (int o = 0; o < kButtonCount; ++o) {
        const SdbTriggerContent& trigger = profile.triggers[size_t(o)];
        // Buttons are numbered from 1 in the output, as in set's arguments.
        QJsonObject button{{QStringLiteral("button"), o + 1}, {QStringLiteral("function"), trigger.Text}};
        if (trigger.Simulator == SimulatorCode::RapidFire)
            button.insert(QStringLiteral("count"), rapidFireCount(trigger));
        if (trigger.Simulator == SimulatorCode::Macro)
            button.insert(QStringLiteral("macro"),
                          QJsonObject{{QStringLiteral("name"), trigger.MacroName},
                                      {QStringLiteral("mode"), kMacroModes.value(trigger.Object - 1)}});
        buttons.append(button);
    }
    return QJsonObject{
        {QStringLiteral("profile"), r},
        {QStringLiteral("name"), configuration.names[size_t(r)]},
        {QStringLiteral("dpi"), levels},
        {QStringLiteral("activeLevel"), profile.EnableDPI + 1},
        {QStringLiteral("pollingRateHz"), rateHz(profile.PollingRate)},
        {QStringLiteral("led"), QJsonObject{{QStringLiteral("mode"), kLedModes.value(profile.Mode)},
                                            {QStringLiteral("color"), kColorNames.value(profile.Color)},
                                            {QStringLiteral("brightness"), profile.LEDBrightness * 20}}},
        {QStringLiteral("responseTimeMs"), responseText(profile.ButtonResponseTime).toDouble()},
        {QStringLiteral("angleSnapping"), profile.AngleSanpping},
        {QStringLiteral("buttons"), buttons},
    };
}

// A button's function as show prints it.
QString buttonFunctionText(const SdbTriggerContent& trigger)
{
    if (trigger.Simulator == SimulatorCode::Macro)
        return QStringLiteral("macro \"%1\" (%2)").arg(trigger.MacroName, kMacroModes.value(trigger.Object - 1));
    if (trigger.Simulator == SimulatorCode::RapidFire) {
        return QStringLiteral("%1, %2 times").arg(trigger.Text).arg(rapidFireCount(trigger));
    }
    return trigger.Text;
}

void printProfile(const Configuration& configuration, int r)
{
    const SdbProfile& profile = configuration.profiles[size_t(r)];
    PrintLine(QStringLiteral("profile %1: %2").arg(r).arg(configuration.names[size_t(r)]));
    for (int k = 0; k < kDpiLevelCount; ++k)
        PrintLine(QStringLiteral("  dpi %1: %2 x %3%4")
                      .arg(k + 1)
                      .arg(profile.AxisX[size_t(k)])
                      .arg(profile.AxisY[size_t(k)])
                      .arg(profile.EnableDPI == k ? QStringLiteral(" (active)") : QString()));
    PrintLine(QStringLiteral("  polling rate: %1 Hz").arg(rateHz(profile.PollingRate)));
    PrintLine(QStringLiteral("  led: %1, %2, %3 %")
                  .arg(kLedModes.value(profile.Mode), kColorNames.value(profile.Color))
                  .arg(profile.LEDBrightness * 20));
    PrintLine(QStringLiteral("  response time: %1 ms").arg(responseText(profile.ButtonResponseTime)));
    PrintLine(QStringLiteral("  angle snapping: %1").arg(profile.AngleSanpping ? QStringLiteral("on") : QStringLiteral("off")));
    for (int o = 0; o < kButtonCount; ++o)
        PrintLine(QStringLiteral("  button %1: %2").arg(o + 1).arg(buttonFunctionText(profile.triggers[size_t(o)])));
}

int show(const QStringList& arguments)
{
    // At most one positional argument, the file; without one the mouse is read.
    const CommandArguments args(arguments, {kDeviceOption, kProfileOption}, 0, 1);
    const QList<int> chosen = chosenProfiles(args);
    QString mouse;
    if (args.positional().isEmpty()) {
        int noMouse = ExitCode::NoDevice;
        // PickMouse stores NoDevice or NoAccess here, and that code is returned as is.
        mouse = PickMouse(args, &noMouse);
        if (mouse.isEmpty())
            return noMouse;
    } else if (args.isSet(kDeviceOption.names().first())) {
        // One source is read, so a file together with --device is refused.
        throw UsageError(QStringLiteral("a file or --device, not both"));
    }
    const std::optional<DeviceImage> image = loadImage(args, mouse);
    if (!image)
        return ExitCode::Failure;
    const Configuration configuration = decode(*image);
    if (GlobalToolOptions().json) {
        QJsonArray profiles;
        for (int r : chosen)
            profiles.append(profileJson(configuration, r));
        PrintJson(QJsonObject{{QStringLiteral("profiles"), profiles}});
        return ExitCode::Success;
    }
    for (int r : chosen)
        printProfile(configuration, r);
    return ExitCode::Success;
}

// One change: the profile field it sets, the bytes of the image it owns and
// the text of the old and new value. A button's function owns no fixed
// bytes: its words, text and macro come from encoding all buttons anew.
struct Change {
    QString name;
    // offset and length are the image bytes the setting owns, copied from a scratch encoding. A
    // button change leaves both at 0 and sets button instead.
    int offset = 0;
    int length = 0;
    // set calls text before and after apply to print "old -> new".
    std::function<void(SdbProfile&)> apply;
    std::function<QString(const SdbProfile&)> text;
    bool button = false;
};

int indexIn(const QStringList& names, const QString& value, const QString& what)
{
    // The value is lower-cased before matching, so "Blue" finds "blue"; the lists given here hold
    // lower-case names.
    const int index = names.indexOf(value.toLower());
    if (index < 0)
        throw UsageError(QStringLiteral("%1 is one of %2, not '%3'").arg(what, names.join(QStringLiteral(", ")), value));
    return index;
}

int numberIn(const QString& value, int first, int last, const QString& what)
{
    // StrToIntStrict does the parsing; the range check then rejects, e.g., 5 for a level in 1..4.
    const int number = StrToIntStrict(value, what);
    if (number < first || number > last)
        throw UsageError(QStringLiteral("%1 must lie in %2..%3, not %4").arg(what).arg(first).arg(last).arg(number));
    return number;
}

int dpiValue(const QString& value)
{
    // 1600 passes, 1650 fails the step of 100, and 50 fails the range.
    const int dpi = numberIn(value, 100, 8200, QStringLiteral("a DPI value"));
    if (dpi % 100 != 0)
        throw UsageError(QStringLiteral("a DPI value is a multiple of 100, not %1").arg(dpi));
    return dpi;
}

// Parses "SETTING VALUE..." pairs for profile r. Throws UsageError.
std::vector<Change> parseChanges(QStringList words, int r)
{
    std::vector<Change> changes;
    // take pops the value that belongs to a setting, so a trailing setting without its value fails
    // with a message naming it.
    const auto take = [&words](const QString& setting) {
        if (words.isEmpty())
            throw UsageError(QStringLiteral("%1 needs a value").arg(setting));
        return words.takeFirst();
    };
    // Reached only when words is empty on entry.
    if (words.isEmpty())
        throw UsageError(QStringLiteral("nothing to set"));
    while (!words.isEmpty()) {
        const QString setting = words.takeFirst();
        if (setting == QLatin1String("dpi")) {
            const int k = numberIn(take(setting), 1, kDpiLevelCount, QStringLiteral("the DPI level")) - 1;
            // "800" gives x = y = 800 because value(1, xy[0]) reuses X; "800x400" gives 800 and
            // 400; "1x2x3" is rejected.
            const QStringList xy = take(setting).split(QLatin1Char('x'));
            if (xy.size() > 2)
                throw UsageError(QStringLiteral("dpi takes X or XxY"));
            const int x = dpiValue(xy[0]);
            const int y = dpiValue(xy.value(1, xy[0]));
            changes.push_back({QStringLiteral("dpi %1").arg(k + 1), DpiOffset(r, k), 2,
                               [k, x, y](SdbProfile& p) {
                                   p.AxisX[size_t(k)] = x;
                                   p.AxisY[size_t(k)] = y;
                               },
                               [k](const SdbProfile& p) {
                                   return QStringLiteral("%1 x %2").arg(p.AxisX[size_t(k)]).arg(p.AxisY[size_t(k)]);
                               }});
        } else if (setting == QLatin1String("level")) {
            const int k = numberIn(take(setting), 1, kDpiLevelCount, QStringLiteral("the DPI level")) - 1;
            // The active level owns the byte after the response-time offset, the part of the word
            // decode shifts down to read it.
            changes.push_back({setting, ResponseTimeOffset(r) + 1, 1, [k](SdbProfile& p) { p.EnableDPI = k; },
                               [](const SdbProfile& p) { return QString::number(p.EnableDPI + 1); }});
        } else if (setting == QLatin1String("rate")) {
            const QString value = take(setting);
            int code = -1;
            // The value must spell one of the ten rates exactly as rateHz prints it: "142" matches
            // code 3, "142.8" matches nothing.
            for (int c = 0; c < 10; ++c)
                if (value == QString::number(rateHz(c)))
                    code = c;
            if (code < 0)
                throw UsageError(QStringLiteral("rate is one of 100, 111, 125, 142, 166, 200, 250, 333, 500, 1000 (Hz), "
                                                "not '%1'")
                                     .arg(value));
            changes.push_back({setting, ReportRateOffset(r), 2, [code](SdbProfile& p) { p.PollingRate = code; },
                               [](const SdbProfile& p) { return QStringLiteral("%1 Hz").arg(rateHz(p.PollingRate)); }});
        } else if (setting == QLatin1String("led")) {
            const int mode = indexIn(kLedModes, take(setting), QStringLiteral("led"));
            changes.push_back({setting, LedOffset(r), 1, [mode](SdbProfile& p) { p.Mode = mode; },
                               [](const SdbProfile& p) { return kLedModes.value(p.Mode); }});
        } else if (setting == QLatin1String("color")) {
            const int color = indexIn(kColorNames, take(setting), QStringLiteral("color"));
            changes.push_back({setting, LedOffset(r) + 1, 3, [color](SdbProfile& p) { p.Color = color; },
                               [](const SdbProfile& p) { return kColorNames.value(p.Color); }});
        } else if (setting == QLatin1String("brightness")) {
            const int percent = numberIn(take(setting), 0, 100, QStringLiteral("brightness"));
            if (percent % 20 != 0)
                throw UsageError(QStringLiteral("brightness goes in steps of 20 %, not %1").arg(percent));
            // Brightness is stored as percent / 20: 60 becomes 3.
            changes.push_back({setting, LedOffset(r), 1, [percent](SdbProfile& p) { p.LEDBrightness = percent / 20; },
                               [](const SdbProfile& p) { return QStringLiteral("%1 %").arg(p.LEDBrightness * 20); }});
        } else if (setting == QLatin1String("response")) {
            const QString value = take(setting);
            int code = 0;
            // Matching is against responseText, so the value must be written as it prints: "0.5"
            // matches, ".5" and "0.50" do not.
            for (int c = 1; c <= 10; ++c)
                if (value == responseText(c))
                    code = c;
            if (code == 0)
                throw UsageError(QStringLiteral("response is one of 0.25, 0.5, 1, 2, 4, 8, 12, 16, 24, 32 (ms), not '%1'")
                                     .arg(value));
            changes.push_back({setting, ResponseTimeOffset(r), 1, [code](SdbProfile& p) { p.ButtonResponseTime = code; },
                               [](const SdbProfile& p) { return responseText(p.ButtonResponseTime) + QStringLiteral(" ms"); }});
        } else if (setting == QLatin1String("snapping")) {
            const bool on = indexIn({QStringLiteral("off"), QStringLiteral("on")}, take(setting),
                                    QStringLiteral("snapping")) == 1;
            // led, brightness and snapping all own the byte at LedOffset(r). Each copies that
            // whole byte from a scratch encoding of the profile with all earlier changes applied,
            // so an earlier change to the same byte is kept.
            changes.push_back({setting, LedOffset(r), 1, [on](SdbProfile& p) { p.AngleSanpping = on; },
                               [](const SdbProfile& p) { return p.AngleSanpping ? QStringLiteral("on") : QStringLiteral("off"); }});
        } else if (setting == QLatin1String("button")) {
            const int o = numberIn(take(setting), 1, kButtonCount, QStringLiteral("the button")) - 1;
            // The button function is read from the remaining words by TakeButtonFunction.
            const SdbTriggerContent function = TakeButtonFunction(words);
            Change change{QStringLiteral("button %1").arg(o + 1), 0, 0,
                          [o, function](SdbProfile& p) { p.triggers[size_t(o)] = function; },
                          [o](const SdbProfile& p) { return buttonFunctionText(p.triggers[size_t(o)]); }};
            // Button changes copy no bytes here; set re-encodes all buttons once after the loop.
            change.button = true;
            changes.push_back(change);
        } else {
            throw UsageError(QStringLiteral("unknown setting '%1'").arg(setting));
        }
    }
    return changes;
}

bool hasLeftClick(const SdbProfile& profile)
{
    // Counts any button whose function is the left button.
    return std::any_of(profile.triggers.begin(), profile.triggers.end(),
                       [](const SdbTriggerContent& t) { return t.Simulator == SimulatorCode::LeftButton; });
}

// Encodes every button of the four profiles anew and takes what belongs to
// the buttons from it: their words, far addresses, texts and the macro area.
// The macros are laid out again, so a change of one button may move the
// macros after it; everything else of the image stays. Throws KorvoError.
void encodeButtons(const Configuration& configuration, QByteArray& image)
{
    // Simulator 0 marks a function the read-back could not name. Encoding it anew would lose it,
    // so the whole operation is refused before anything is built.
    for (int r = 0; r < kProfileCount; ++r)
        for (int o = 0; o < kButtonCount; ++o)
            if (configuration.profiles[size_t(r)].triggers[size_t(o)].Simulator == 0)
                throw KorvoError(QStringLiteral("profile %1, button %2 holds nothing the tool can read back, so the "
                                                "buttons cannot be written anew; write a whole profile file with "
                                                "'korvoctl apply' instead")
                                     .arg(r)
                                     .arg(o + 1));
    TProfileEncode encoder;
    const QHash<QString, QString>& decoded = configuration.macroScripts;
    // Scripts decoded from the mouse are found by their "mouse:" path. Any other path, such as a
    // macro file named by a new button function, is read through ReadMacroScript.
    encoder.BuildDeviceImage(configuration.profiles, configuration.names, [&decoded](const QString& path) {
        const auto found = decoded.constFind(path);
        return found != decoded.constEnd() ? *found : ReadMacroScript(path);
    });
    if (!PackDeviceImage(encoder))
        throw KorvoError(QStringLiteral("the macros do not fit into the mouse's memory"));
    const QByteArray encoded = encoder.image.bytes();
    // Two ranges are copied: the button table up to kProfileNames, and everything from
    // kButtonTexts to the end of the image. The bytes from kProfileNames up to kButtonTexts keep
    // what was read.
    image.replace(kButtonTable, kProfileNames - kButtonTable, encoded.mid(kButtonTable, kProfileNames - kButtonTable));
    image.replace(kButtonTexts, kImageSize - kButtonTexts, encoded.mid(kButtonTexts));
}

int set(const QStringList& arguments)
{
    // At least two positional words (one setting and its value), at most 64.
    const CommandArguments args(arguments, {kDeviceOption, kProfileOption, kDryRunOption, kStatsOption, kWaitOption},
                                2, 64);
    const int r = args.number(kProfileOption.names().first(), 0, kProfileCount - 1);
    // Changes are parsed before any mouse is looked for, so a usage error never reaches the
    // device.
    const std::vector<Change> changes = parseChanges(args.positional(), r);
    int noMouse = ExitCode::NoDevice;
    const QString mouse = PickMouse(args, &noMouse);
    if (mouse.isEmpty())
        return noMouse;
    // One hold on the mouse from the read to the end of the write, so that
    // nothing another program writes in between is overwritten unseen.
    const DeviceLock lock(mouse, LockWait(args));
    // On a failed wait, holder() gives the text that is reported.
    if (!lock.held())
        return ReportFailure(lock.holder());
    // mouse is not empty here, so loadImage reads the mouse's memory under the lock already held.
    const std::optional<DeviceImage> read = loadImage(args, mouse);
    if (!read)
        return ExitCode::Failure;
    Configuration configuration = decode(*read);
    SdbProfile& profile = configuration.profiles[size_t(r)];
    // Recorded before any change, so the check after the loop fires only when this command removes
    // the last left click.
    const bool hadLeftClick = hasLeftClick(profile);
    // Each change of a setting re-encodes the profile's settings into a
    // scratch image and takes only its own bytes from it: nothing else of
    // the image moves.
    QByteArray image = read->bytes();
    bool buttonsChanged = false;
    for (const Change& change : changes) {
        const QString before = change.text(profile);
        change.apply(profile);
        buttonsChanged |= change.button;
        if (!change.button) {
            // Each scratch starts from the image as read, but EncodeProfileSettings writes the
            // profile with every change so far. Only this change's range is taken from it.
            DeviceImage scratch = *read;
            EncodeProfileSettings(scratch, r, profile);
            image.replace(change.offset, change.length, scratch.bytes().mid(change.offset, change.length));
        }
        // Prints, for example, "profile 1 led: off -> breathing".
        PrintLine(QStringLiteral("profile %1 %2: %3 -> %4").arg(r).arg(change.name, before, change.text(profile)));
    }
    // As on the Button page: the last left click is not taken away, or the
    // mouse could no longer click.
    if (hadLeftClick && !hasLeftClick(profile))
        throw UsageError(QStringLiteral("profile %1 would have no button left that clicks; give another button "
                                        "\"Left click\" first")
                             .arg(r));
    // Runs after the settings loop, so the button encoding sees the final profiles; it may throw
    // before anything is written.
    if (buttonsChanged)
        encodeButtons(configuration, image);
    // With --dry-run, the old -> new lines are printed and every check has run, but nothing is
    // written.
    if (args.isSet(kDryRunOption.names().first()))
        return ExitCode::Success;
    // The first two bytes are left out of the comparison, and the checksum is stored only
    // afterwards. An image whose other bytes are unchanged is therefore never written.
    if (image.mid(2) == read->bytes().mid(2)) {
        PrintLine(QStringLiteral("nothing written: the mouse has these settings already"));
        return ExitCode::Success;
    }
    StoreImageChecksum(image);
    // The lock is still held here, since it lives until set returns.
    return WriteImageToMouse(mouse, image, args);
}

}  // namespace

std::vector<Command> SettingsCommands()
{
    return {
        {QStringLiteral("show"), QStringLiteral("show the profiles' settings in plain terms"),
         QStringLiteral(
             "Usage: korvoctl show [--profile N] [FILE] [--device PATH]\n"
             "Shows DPI per level and axis with the active level, polling rate, LED mode, colour and\n"
             "brightness, response time, angle snapping and each button's function, of the mouse\n"
             "(read now) or of FILE (an image, a MacroData.txt dump or a profile file).\n"
             "  --profile N    only profile N (0..3)\n"
             "--json: {\"profiles\": [{\"profile\", \"name\", \"dpi\": [{\"x\", \"y\"}], \"activeLevel\",\n"
             "\"pollingRateHz\", \"led\": {\"mode\", \"color\", \"brightness\"}, \"responseTimeMs\",\n"
             "\"angleSnapping\", \"buttons\": [{\"button\", \"function\", \"count\" (rapid fire),\n"
             "\"macro\": {\"name\", \"mode\"}}]}]}.\n"
             "  --device PATH  the mouse to use (default: the first one found)"),
         show, true},
        {QStringLiteral("set"), QStringLiteral("change settings of a profile on the mouse"),
         QStringLiteral(
             "Usage: korvoctl set --profile N SETTING VALUE [SETTING VALUE...] [--dry-run] [--stats]\n"
             "                    [--wait S] [--device PATH]\n"
             "Reads the mouse's memory, changes the settings of profile N (0..3) and writes the\n"
             "image back once (not at all when no byte changes), as a safe write with a backup first\n"
             "('korvoctl backups'), holding the mouse from the read to the end of the write; only the\n"
             "bytes of the changed settings differ (a button's macro may move the macros after it).\n"
             "The last button with \"Left click\" keeps it. Settings:\n"
             "  dpi L X[xY]     DPI of level L (1..4), 100..8200 in steps of 100, X and Y apart or alike\n"
             "  level L         the active DPI level (1..4)\n"
             "  rate HZ         polling rate: 100, 111, 125, 142, 166, 200, 250, 333, 500 or 1000\n"
             "  led MODE        off, on, flashing or breathing\n"
             "  color COLOUR    red, white, yellow, green, blue, aqua or fuchsia\n"
             "  brightness P    0..100 in steps of 20\n"
             "  response MS     0.25, 0.5, 1, 2, 4, 8, 12, 16, 24 or 32\n"
             "  snapping on|off angle snapping\n"
             "%1"
             "  --dry-run       print what would change and write nothing\n"
             "  --device PATH   the mouse to use (default: the first one found)")
             .arg(ButtonFunctionHelp()),
         set},
    };
}
