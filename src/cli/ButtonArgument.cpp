/*
 * Turns the command-line words that follow a button number into the trigger content the button is
 * given. TakeButtonFunction consumes words from the front of the caller's list. The keywords key,
 * rapid and macro select a key combination, a repeated mouse button or key, or a macro file. Any
 * other words are matched against the names of the direct functions, up to three words long. Bad
 * input throws UsageError, and a macro file that fails to load or has no mode throws KorvoError;
 * words not taken stay in the list.
 */
#include "cli/ButtonArgument.h"

#include <QFileInfo>

#include "cli/CommandSupport.h"
#include "macro/Db_profilemacrocontent.h"
#include "profile/ButtonFunctions.h"
#include "profile/DeviceWords.h"
#include "profile/MacroCompiler.h"
#include "profile/Mousekeyboardtable.h"
#include "settings/Subroutines.h"

namespace {

// Every list entry that gives a function without a dialog.
QList<int> directEntryCodes()
{
    // Order matters: takeDirectFunction returns the first code whose name matches, so an earlier
    // code wins over a later one with the same name.
    QList<int> codes{1, 2, 3, 4, 5, 6, 13};
    for (int code = 91; code <= 99; ++code)
        codes << code;
    for (int code = 910; code <= 912; ++code)
        codes << code;
    for (int code = 111; code <= 118; ++code)
        codes << code;
    for (int code = 121; code <= 128; ++code)
        codes << code;
    return codes;
}

SdbTriggerContent trigger(int simulator, int object, const QString& text)
{
    // Only the simulator, the object and the text are filled; the other fields stay as the type
    // constructs them.
    SdbTriggerContent trigger;
    trigger.Simulator = simulator;
    trigger.Object = object;
    trigger.Text = text;
    return trigger;
}

// The direct function named by the shortest run of words at the front (names
// hold blanks: "Volume up", "DPI level 1"); the words are taken.
std::optional<SButtonFunction> takeDirectFunction(QStringList& words)
{
    QString name;
    // Names of one, two and then three words are tried, each against every code. For
    // ["Volume","up","x"] it tests "Volume" and then "Volume up", and a match removes exactly the
    // words it used.
    for (int count = 1; count <= qMin(3, int(words.size())); ++count) {
        name += (count > 1 ? QStringLiteral(" ") : QString()) + words[count - 1];
        for (int code : directEntryCodes()) {
            // Each listed code must yield a function, since the optional is read here without a
            // check.
            const SButtonFunction function = *DirectButtonFunction(code);
            if (function.english.compare(name, Qt::CaseInsensitive) == 0) {
                words.remove(0, count);
                return function;
            }
        }
    }
    return std::nullopt;
}

// A key by its name in the key table, with or without the angle brackets the
// table puts around most names ("F1" or "<F1>"); 0 when no key of
// first..last has it.
int keyCode(const QString& name, int first, int last, bool modifiersToo = false)
{
    const QString bracketed = QLatin1Char('<') + name + QLatin1Char('>');
    const auto matches = [&](int code) {
        const QString key = KeyName(code);
        return key.compare(name, Qt::CaseInsensitive) == 0 || key.compare(bracketed, Qt::CaseInsensitive) == 0;
    };
    // The lowest matching code in first..last wins; entries named Reserve are skipped so that they
    // never match.
    for (int code = first; code <= last; ++code)
        if (KeyName(code) != QLatin1String("Reserve") && matches(code))
            return code;
    // The modifier keys are searched only on request, after the range.
    if (modifiersToo)
        for (int code = KeyCodes::LeftCtrl; code <= KeyCodes::RightWindows; ++code)
            if (matches(code))
                return code;
    return 0;
}

// "Ctrl+Shift+<Num_+>" as its parts: a '+' inside angle brackets belongs to
// the key's name.
QStringList comboParts(const QString& combo)
{
    // Starts with one empty part, so "Ctrl+<Num_+>" gives ["Ctrl", "<Num_+>"], and a trailing '+'
    // leaves an empty last part.
    QStringList parts{QString()};
    bool inName = false;
    for (QChar c : combo) {
        if (c == QLatin1Char('+') && !inName) {
            parts << QString();
            continue;
        }
        // The brackets stay in the part; keyCode accepts a name with or without them.
        if (c == QLatin1Char('<'))
            inName = true;
        else if (c == QLatin1Char('>'))
            inName = false;
        parts.last() += c;
    }
    return parts;
}

SdbTriggerContent keyboardFunction(const QString& combo)
{
    static const QStringList kModifiers{QStringLiteral("ctrl"), QStringLiteral("shift"), QStringLiteral("alt"),
                                        QStringLiteral("win")};
    int modifiers = 0;
    QList<int> keys;
    for (const QString& part : comboParts(combo)) {
        // A modifier's bit is its index in the list: Ctrl 1, Shift 2, Alt 4, Win 8, so Ctrl+Shift
        // gives 3. A repeated modifier sets the same bit again.
        if (const qsizetype bit = kModifiers.indexOf(part.toLower()); bit >= 0) {
            modifiers |= 1 << bit;
            continue;
        }
        const int key = keyCode(part, KeyCodes::A, kMaxCombinationKey);
        if (key == 0)
            throw UsageError(QStringLiteral("'%1' in '%2' is no key a combination can hold: Ctrl, Shift, Alt, Win "
                                            "and keys such as A, <1>, <F5>, <Enter> or <Num_+>")
                                 .arg(part, combo));
        keys << key;
    }
    if (keys.size() > 3)
        throw UsageError(QStringLiteral("a combination holds up to three keys, not %1").arg(keys.size()));
    // Modifiers alone, such as "Ctrl", are accepted.
    if (keys.isEmpty() && modifiers == 0)
        throw UsageError(QStringLiteral("key needs a combination, such as Ctrl+C"));
    const int keyCount = int(keys.size());
    // Missing keys are padded with 0 so that three can always be passed, and keyCount keeps how
    // many were given. The text function gets the modifier bits shifted by four, so 3 becomes 48.
    keys.resize(3);
    return trigger(SimulatorCode::Keyboard, KeyboardObject(modifiers, keys[0], keys[1], keys[2]),
                   KeyComboText(modifiers * 16, keys[0], keys[1], keys[2], keyCount));
}

int repeatCount(const QString& text)
{
    const int count = StrToIntStrict(text, QStringLiteral("the rapid-fire count"));
    // Counts outside 1..kMaxRepeatCount are refused before any function is built.
    if (count < 1 || count > kMaxRepeatCount)
        throw UsageError(QStringLiteral("the rapid-fire count must lie in 1..%1, not %2").arg(kMaxRepeatCount).arg(count));
    return count;
}

SdbTriggerContent rapidFireFunction(const QString& what, const QString& countText)
{
    const int count = repeatCount(countText);
    // Mouse buttons are tried first, by English name and without regard to case, over the
    // rapid-fire entry codes. A match returns its own code and value, with a label built from that
    // name.
    for (int code = EntryCode::RapidFireLeft; code <= EntryCode::RapidFireButton5; ++code) {
        const SButtonFunction function = *RapidFireMouseFunction(code, count);
        if (function.english.compare(what, Qt::CaseInsensitive) == 0)
            return trigger(function.code, function.value,
                           RapidFireMouseLabel(QStringLiteral("Rapid fire"), function.english, code));
    }
    // Keyboard keys and the modifiers: the mouse actions and commands of
    // the key table have no key to repeat.
    const int key = keyCode(what, KeyCodes::A, KeyCodes::Application, true);
    if (key == 0)
        throw UsageError(QStringLiteral("rapid fire repeats a mouse button (Left click, Right click, Mouse wheel "
                                        "click, IE backward, IE forward) or a key, not '%1'")
                             .arg(what));
    // The text joins "Rapid fire " with the key's name as the table gives it.
    return trigger(SimulatorCode::RapidFire, *RapidFireKeyValue(count, key), QStringLiteral("Rapid fire ") + KeyName(key));
}

SdbTriggerContent macroFunction(const QString& file)
{
    TdbProfileMacroContent content;
    // A macro file that fails to load throws KorvoError, not UsageError.
    if (!content.LoadMacro(file))
        throw KorvoError(QStringLiteral("no macro file %1").arg(file));
    const int mode = content.macro.RepeatType;
    // The execution mode kept in the file becomes the trigger's object; a value outside
    // PressOnce..HoldLoop means none was chosen.
    if (mode < RepeatType::PressOnce || mode > RepeatType::HoldLoop)
        throw KorvoError(QStringLiteral("the macro file %1 has no execution mode (1..5); choose one in the program's "
                                        "macro editor first")
                             .arg(file));
    // The button's text slot carries the name back when the mouse is read.
    const QString name = QFileInfo(file).completeBaseName();
    if (name.isEmpty() || name.size() > ImageLayout::kMaxTextUnits)
        throw UsageError(QStringLiteral("a macro's file name gives its name on the mouse: 1..%1 characters, not '%2'")
                             .arg(ImageLayout::kMaxTextUnits)
                             .arg(name));
    SdbTriggerContent assignment = trigger(SimulatorCode::Macro, mode, name);
    assignment.MacroName = name;
    // The path is made absolute, so it no longer depends on the working directory.
    assignment.MacroPath = QFileInfo(file).absoluteFilePath();
    return assignment;
}

}  // namespace

SdbTriggerContent TakeButtonFunction(QStringList& words)
{
    // Takes the next word, or throws a UsageError that names what is missing.
    const auto take = [&words](const QString& what) {
        if (words.isEmpty())
            throw UsageError(QStringLiteral("button needs %1").arg(what));
        return words.takeFirst();
    };
    const QString first = take(QStringLiteral("a function"));
    // The keywords must match exactly, with case, unlike the direct names.
    if (first == QLatin1String("key"))
        return keyboardFunction(take(QStringLiteral("a key combination after 'key'")));
    if (first == QLatin1String("rapid")) {
        const QString what = take(QStringLiteral("what to repeat after 'rapid'"));
        return rapidFireFunction(what, take(QStringLiteral("a count after 'rapid %1'").arg(what)));
    }
    if (first == QLatin1String("macro"))
        return macroFunction(take(QStringLiteral("a macro file after 'macro'")));
    // The first word is put back because it may begin a multi-word name; when nothing matches, it
    // stays in the list.
    words.prepend(first);
    if (const auto function = takeDirectFunction(words))
        return trigger(function->code, function->value, function->english);
    throw UsageError(QStringLiteral("'%1' names no button function; see 'korvoctl set --help'").arg(first));
}

QString ButtonFunctionHelp()
{
    // Lists the four forms TakeButtonFunction parses: a name, key, rapid and macro.
    return QStringLiteral(
        "  button B FUNCTION  what button B (1..7) does:\n"
        "      NAME             a function by the name 'show' prints: Left click, Right click, Mouse\n"
        "                       wheel click, IE backward, IE forward, Disable, Sensor on/off, Web\n"
        "                       browser, Volume up..., Profile 0..3, Next profile, DPI level 1..4,\n"
        "                       DPI [+], DPI [-]...\n"
        "      key COMBO        Ctrl, Shift, Alt, Win and up to three keys joined by '+', such as\n"
        "                       Ctrl+C, Alt+F4 or Ctrl+Shift+<ESC>\n"
        "      rapid WHAT N     rapid fire, N (1..9999) times: a mouse button by name or a key\n"
        "      macro FILE       the macro of FILE (.mac) with the execution mode it keeps\n");
}
