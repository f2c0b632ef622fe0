/*
 * Converts between the macro script and the step grid. ScriptToGrid walks the script two lines at
 * a time: rowOf turns each action line's command into an object and an action, and each delay line
 * becomes a delay cell. GridToScript goes back through actionLineOf and AppendDelayLine. Both take
 * a MacroLookup that turns table names into the texts the grid shows, and ToScriptName undoes that
 * lookup.
 */
#include "macro/MacroGrid.h"

#include <QLocale>

#include <cmath>

#include "profile/Mousekeyboardtable.h"
#include "settings/Errors.h"
#include "settings/Stringprocessunit.h"
#include "settings/Subroutines.h"

namespace {

const QChar kBlank = QLatin1Char(' ');

QString field(const QString& line, int index)
{
    return GetField(line, kBlank, index);
}

struct MouseWords {
    const char* object;
    const char* down;
    const char* up;
};

// The script words of the mouse buttons; "Button4down" is spelt as files
// have always spelt it.
constexpr MouseWords kMouseWords[] = {
    {"Left Key", "LeftDown", "LeftUp"},
    {"Middle Key", "MiddleDown", "MiddleUp"},
    {"Right Key", "RightDown", "RightUp"},
    {"IEforward Key", "Button4down", "Button4Up"},
    {"IEback Key", "Button5Down", "Button5Up"},
};

// The names of the key table that the grid shows looked up.
constexpr const char* kLookedUpNames[] = {
    "Delay",      "LeftClick",   "RightClick", "WheelClick",   "IEbackward", "IEforward", "DPI+",
    "DPI-",       "Cut",         "Copy",       "Paster",       "Undo",       "All",       "Find",
    "New",        "Print",       "Save",       "SwapWindows",  "CloseWindow", "LockPC",   "OpenExplorer",
    "Run",        "ShowDesktop", "Zoomin",     "Zoomout",
};

// The key name of a key row's object: the text before " Key".
QString keyNameOf(const QString& object)
{
    // An object such as "X Key" gives "X" when KeyCode knows X; otherwise the text up to the first
    // blank is used.
    static const QString suffix = QStringLiteral(" Key");
    if (object.endsWith(suffix)) {
        const QString name = object.left(object.size() - suffix.size());
        if (KeyCode(name) != 0)
            return name;
    }
    return field(object, 0);
}

struct RowText {
    QString object;
    QString action;
};

// Object and action of an action line's command; empty for an unknown one.
RowText rowOf(const QString& command, const QString& actionLine, const MacroLookup& lookup)
{
    // The code is parsed only when a branch needs it, so wheel and mouse-button lines, which have
    // no code field, are never parsed for one.
    const auto code = [&] { return StrToIntStrict(field(actionLine, 1), actionLine); };
    if (command == QLatin1String("keydown"))
        return {KeyName(code()) + QStringLiteral(" Key"), QStringLiteral("KeyDown")};
    if (command == QLatin1String("keyup"))
        return {KeyName(code()) + QStringLiteral(" Key"), QStringLiteral("KeyUp")};
    if (command == QLatin1String("wheelup"))
        return {QStringLiteral("Wheel"), QStringLiteral("Up")};
    if (command == QLatin1String("wheeldown"))
        return {QStringLiteral("Wheel"), QStringLiteral("Down")};
    for (const MouseWords& words : kMouseWords) {
        // Mouse-button words are compared without case, while the other commands must match in
        // lower case, as ScriptToGrid lowers the line.
        if (command.compare(QLatin1String(words.down), Qt::CaseInsensitive) == 0)
            return {QLatin1String(words.object), QStringLiteral("MouseDown")};
        if (command.compare(QLatin1String(words.up), Qt::CaseInsensitive) == 0)
            return {QLatin1String(words.object), QStringLiteral("MouseUp")};
    }
    if (command == QLatin1String("mouseclick"))
        return {lookup(KeyName(code())), QStringLiteral("MouseClick")};
    if (command == QLatin1String("complexkey"))
        return {lookup(KeyName(code())), QStringLiteral("ComplexKey")};
    // A SetDelay row holds the key's name as object and the looked-up "Delay" text as action;
    // GridToScript turns that text back into "Delay" through ToScriptName.
    if (command == QLatin1String("setdelay"))
        return {KeyName(code()), lookup(QStringLiteral("Delay"))};
    return {};
}

// The action line of a row; empty when the row fits no script word.
QString actionLineOf(const QString& object, const QString& action, const QString& group, const MacroLookup& lookup)
{
    // Every action line ends with its group and a literal 1: KeyDown of code 4 in group 2 gives
    // "KeyDown 4 2 1", LeftDown in group 2 gives "LeftDown 2 1".
    const QString tail = kBlank + group + QStringLiteral(" 1");
    if (action == QLatin1String("KeyDown") || action == QLatin1String("KeyUp"))
        return action + kBlank + QString::number(KeyCode(keyNameOf(object))) + tail;
    if (action == QLatin1String("Delay"))
        return QStringLiteral("SetDelay ") + QString::number(KeyCode(field(object, 0))) + tail;
    if (action == QLatin1String("Up"))
        return QStringLiteral("WheelUp") + tail;
    if (action == QLatin1String("Down"))
        return QStringLiteral("WheelDown") + tail;
    if (action == QLatin1String("MouseClick") || action == QLatin1String("ComplexKey"))
        return action + kBlank + QString::number(KeyCode(ToScriptName(object, lookup))) + tail;
    if (action == QLatin1String("MouseDown") || action == QLatin1String("MouseUp")) {
        for (const MouseWords& words : kMouseWords)
            if (object == QLatin1String(words.object))
                return QLatin1String(action == QLatin1String("MouseDown") ? words.down : words.up) + tail;
    }
    return {};
}

}  // namespace

QString DelayNumberText(double value)
{
    return QString::number(value, 'g', 15);
}

double ParseDelayNumber(const QString& text, const QString& what)
{
    bool ok = false;
    // The C locale is tried first, so a number written with a point reads the same under any
    // locale; the user's locale is the fallback.
    double value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        value = QLocale().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        throw ConversionError(QStringLiteral("'%1' is not a valid number (%2)").arg(text, what));
    return value;
}

QString ToScriptName(const QString& text, const MacroLookup& lookup)
{
    // The first table name whose looked-up text equals `text` wins, so two names that look up to
    // the same text both map to the earlier one.
    for (const char* name : kLookedUpNames)
        if (lookup(QLatin1String(name)) == text)
            return QLatin1String(name);
    return text;
}

void AppendDelayLine(QStringList& lines, const QString& delayCell)
{
    const QString cell = delayCell.trimmed();
    // A step always keeps its delay line: without it every later pair would
    // be read back shifted by one line. No delay yet (the last timed step
    // of a recording) is no pause.
    if (cell.isEmpty()) {
        lines.append(QStringLiteral("Delay 0"));
        return;
    }
    // Examples: "12 ms" and "12" give "Delay 12", "0.5 sec" gives "DelayS 0.5", and "1.5 ms"
    // throws.
    const QString unit = field(cell, 1);
    const QString what = QStringLiteral("delay \"%1\"").arg(cell);
    const double value = ParseDelayNumber(field(cell, 0), what);
    if (value < 0)
        throw ConversionError(QStringLiteral("A delay cannot be negative (%1)").arg(what));
    if (unit == QLatin1String("sec")) {
        lines.append(QStringLiteral("DelayS ") + DelayNumberText(value));
        return;
    }
    // A number alone is read as milliseconds, as the mouse counts them.
    if (!unit.isEmpty() && unit != QLatin1String("ms"))
        throw ConversionError(QStringLiteral("'%1' is not a delay unit; use ms or sec (%2)").arg(unit, what));
    // Milliseconds must be whole and fit a signed 32-bit int; seconds may be fractional and have
    // no upper bound here.
    if (value != std::floor(value) || value > 2147483647.0)
        throw ConversionError(QStringLiteral("Milliseconds must be a whole number (%1)").arg(what));
    lines.append(QStringLiteral("Delay ") + DelayNumberText(value));
}

bool IsValidDelayCell(const QString& cell)
{
    // An empty cell is refused here, although AppendDelayLine writes it as "Delay 0".
    if (cell.trimmed().isEmpty())
        return false;
    // The real conversion runs on a scratch list, so this check and GridToScript apply the same
    // rules.
    try {
        QStringList lines;
        AppendDelayLine(lines, cell);
        return true;
    } catch (const ConversionError&) {
        return false;
    }
}

TMacroSteps ScriptToGrid(const QStringList& lines, const MacroLookup& lookup)
{
    TMacroSteps steps;
    QString unit;
    // Stopping at k + 1 < size drops a last action line that has no delay line.
    for (qsizetype k = 0; k + 1 < lines.size(); k += 2) {
        const QString actionLine = TrimControls(lines[k].toLower()).toString();
        const QString command = field(actionLine, 0).toLower();
        // Lines without a code carry their group one field earlier
        // ("LeftDown 2 1"); read at the code's place it would always be 1.
        const RowText row = rowOf(command, actionLine, lookup);
        const bool hasCode = command.startsWith(QLatin1String("key")) || command == QLatin1String("mouseclick") ||
                             command == QLatin1String("complexkey") || command == QLatin1String("setdelay");
        QString group = field(actionLine, hasCode ? 2 : 1);
        if (group.isEmpty())
            group = QStringLiteral("0");
        const QString& delayLine = lines[k + 1];
        const QString delayWord = field(delayLine, 0);
        // The unit carries over between pairs: a delay word that is neither Delay nor DelayS keeps
        // the previous unit, or none at the start.
        if (delayWord == QLatin1String("Delay"))
            unit = QStringLiteral(" ms");
        else if (delayWord == QLatin1String("DelayS"))
            unit = QStringLiteral(" sec");
        // An unknown command is skipped only after its delay word has set the unit, and its delay
        // number is never parsed.
        if (row.action.isEmpty())
            continue;
        const double value = ParseDelayNumber(field(delayLine, 1), delayLine);
        steps.AppendStep(row.object, row.action, DelayNumberText(value) + unit, group);
    }
    return steps;
}

QStringList GridToScript(const TMacroSteps& steps, const MacroLookup& lookup)
{
    QStringList lines;
    for (const SMacroStep& row : steps.rows) {
        const QString object = row.object.trimmed();
        if (object.isEmpty())
            continue;
        // The action cell is turned back into a table name first, so a looked-up delay text
        // reaches actionLineOf as "Delay".
        const QString line = actionLineOf(object, ToScriptName(row.action, lookup), row.group, lookup);
        if (line.isEmpty())
            continue;
        lines.append(line);
        // The delay line is written only after an action line, so a skipped row leaves no lone
        // delay line that would shift the pairs.
        AppendDelayLine(lines, row.delay);
    }
    return lines;
}
