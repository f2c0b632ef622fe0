/*
 * Tests the conversion between a macro script and grid rows. In the script each action line is
 * followed by a Delay or DelayS line. Each grid row holds a number, an object, an action, a delay
 * cell and a group. ScriptToGrid reads the script into TMacroSteps and GridToScript writes the
 * rows back; both take a translator that turns script names into display words, and ToScriptName
 * does the reverse lookup. The cases cover each command, unknown commands, bad numbers, rows that
 * cannot be written, and delay cells.
 */
#include <QStringList>

#include <gtest/gtest.h>

#include "macro/MacroGrid.h"
#include "macro/MacroPrinters.h"
#include "settings/Errors.h"

namespace {

// Identity translator: every display word equals its script name.
QString english(const QString& text)
{
    return text;
}

// A language with its own words for a delay step and two commands, one of
// them with blanks in it.
QString translated(const QString& text)
{
    if (text == QLatin1String("Delay"))
        return QStringLiteral("延遲");
    if (text == QLatin1String("IEbackward"))
        return QStringLiteral("IE 上一頁");
    if (text == QLatin1String("Paster"))
        return QStringLiteral("Вставить текст");
    return text;
}

// Splitting skips empty parts, so a trailing newline adds no line.
QStringList lines(const char* script)
{
    return QString::fromUtf8(script).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

struct RowCase {
    const char* script;  // one action line and its delay line
    SMacroStep row;
};

class ScriptRows : public ::testing::TestWithParam<RowCase> {};

// Each case is one action line and one delay line, so the result is exactly one step, numbered 1.
TEST_P(ScriptRows, PairGivesRow)
{
    const TMacroSteps steps = ScriptToGrid(lines(GetParam().script), translated);
    ASSERT_EQ(steps.stepCount, 1);
    ASSERT_EQ(steps.rowCount(), 1);
    EXPECT_EQ(steps.rows[0], GetParam().row);
}

// These cases show the rules. Command words match in any case. For keys, the second number is the
// group and a missing group gives "0". For mouse and wheel lines, the first number is the group. A
// Delay line gives ms, DelayS gives sec, and a lowercase "delay" line gives a bare number.
// MouseClick and ComplexKey name their object through the translator. SetDelay shows "<NULL>" as
// its object and the translated word for Delay.
INSTANTIATE_TEST_SUITE_P(
    Commands, ScriptRows,
    ::testing::Values(
        RowCase{"KEYDOWN 4 1 1\nDelay 12", {"1", "A Key", "KeyDown", "12 ms", "1"}},
        RowCase{"keyup 4 7 1\nDelayS 0.5", {"1", "A Key", "KeyUp", "0.5 sec", "7"}},
        RowCase{"KeyDown 4\nDelay 12", {"1", "A Key", "KeyDown", "12 ms", "0"}},
        RowCase{"WheelUp 3 1\nDelay 24", {"1", "Wheel", "Up", "24 ms", "3"}},
        RowCase{"WheelDown 3 1\nDelay 24", {"1", "Wheel", "Down", "24 ms", "3"}},
        RowCase{"LeftDown 2 1\nDelayS 1.5", {"1", "Left Key", "MouseDown", "1.5 sec", "2"}},
        RowCase{"MiddleUp 2 1\nDelay 96", {"1", "Middle Key", "MouseUp", "96 ms", "2"}},
        RowCase{"RightDown 2 1\nDelay 96", {"1", "Right Key", "MouseDown", "96 ms", "2"}},
        RowCase{"Button4down 2 1\nDelay 96", {"1", "IEforward Key", "MouseDown", "96 ms", "2"}},
        RowCase{"Button5Up 2 1\nDelay 96", {"1", "IEback Key", "MouseUp", "96 ms", "2"}},
        RowCase{"MouseClick 105 4 1\nDelay 12", {"1", "IE 上一頁", "MouseClick", "12 ms", "4"}},
        RowCase{"ComplexKey 111 5 1\nDelay 12", {"1", "Вставить текст", "ComplexKey", "12 ms", "5"}},
        RowCase{"SetDelay 256 2 1\nDelay 250", {"1", "<NULL>", "延遲", "250 ms", "2"}},
        RowCase{"keydown 4 1 1\ndelay 12", {"1", "A Key", "KeyDown", "12", "1"}}));

TEST(ScriptToGrid, EmptyScriptIsOneEmptyRow)
{
    // An empty script still yields one blank row (IsEmpty) but counts zero steps.
    const TMacroSteps steps = ScriptToGrid({}, english);
    EXPECT_TRUE(steps.IsEmpty());
    EXPECT_EQ(steps.stepCount, 0);
}

TEST(ScriptToGrid, UnknownCommandDropsItsPairAndUnitCarriesOver)
{
    // The unknown command drops together with its DelayS line, but the sec unit carries over, so
    // the lowercase "delay 3" after KeyDown 5 reads as "3 sec".
    const TMacroSteps steps =
        ScriptToGrid(lines("Bogus 1 1 1\nDelayS 2\nKeyDown 5 1 1\ndelay 3\nKeyUp 5 1 1"), english);
    ASSERT_EQ(steps.stepCount, 1);  // the odd last line has no delay and is ignored
    EXPECT_EQ(steps.rows[0], (SMacroStep{"1", "B Key", "KeyDown", "3 sec", "1"}));
}

TEST(ScriptToGrid, MalformedNumberThrowsAndReturnsNothing)
{
    // A non-numeric key code, a non-numeric delay, and a MouseClick with no numbers all throw
    // ConversionError.
    for (const char* script : {"KeyDown x 1 1\nDelay 12", "KeyDown 4 1 1\nDelay twelve", "MouseClick\nDelay 1"})
        EXPECT_THROW(ScriptToGrid(lines(script), english), ConversionError) << script;
}

struct ScriptCase {
    const char* name;
    QList<SMacroStep> rows;
    const char* script;
};

class GridScripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(GridScripts, RowsGiveScriptAndBack)
{
    // The rows are built with AppendStep, so the number cells are filled in by the steps and not
    // by the case.
    TMacroSteps steps;
    for (const SMacroStep& row : GetParam().rows)
        steps.AppendStep(row.object, row.action, row.delay, row.group);
    const QStringList script = GridToScript(steps, translated);
    EXPECT_EQ(script, lines(GetParam().script));
    // Read back, the rows are the same (after the loaded-wheel renaming).
    const TMacroSteps again = ScriptToGrid(script, translated);
    EXPECT_EQ(GridToScript(again, translated), script);
}

// In these cases, "1 ms" writes "Delay 1" and "0.5 sec" writes "DelayS 0.5". A key line carries
// its code and group, a mouse line only its group. Rows left out of the script: one with an empty
// object, a wheel with a button action, and one with an unknown action. An empty delay cell writes
// "Delay 0".
INSTANTIATE_TEST_SUITE_P(
    Rows, GridScripts,
    ::testing::Values(
        ScriptCase{"KeyAndClick",
                   {{"", "A Key", "KeyDown", "12 ms", "1"},
                    {"", "A Key", "KeyUp", "12 ms", "1"},
                    {"", "Left Key", "MouseDown", "0.5 sec", "2"},
                    {"", "Left Key", "MouseUp", "96 ms", "2"}},
                   "KeyDown 4 1 1\nDelay 12\nKeyUp 4 1 1\nDelay 12\nLeftDown 2 1\nDelayS 0.5\nLeftUp 2 1\nDelay 96"},
        ScriptCase{"ButtonsAndWheel",
                   {{"", "IEforward Key", "MouseDown", "1 ms", "1"},
                    {"", "IEback Key", "MouseUp", "1 ms", "2"},
                    {"", "Middle Key", "MouseDown", "1 ms", "3"},
                    {"", "Right Key", "MouseUp", "1 ms", "4"},
                    {"", "WheelUp", "Up", "1 ms", "5"},
                    {"", "Wheel", "Down", "1 ms", "6"}},
                   "Button4down 1 1\nDelay 1\nButton5Up 2 1\nDelay 1\nMiddleDown 3 1\nDelay 1\nRightUp 4 1\nDelay 1\n"
                   "WheelUp 5 1\nDelay 1\nWheelDown 6 1\nDelay 1"},
        ScriptCase{"LookedUpCommandsAndDelay",
                   {{"", "IE 上一頁", "MouseClick", "12 ms", "1"},
                    {"", "Вставить текст", "ComplexKey", "12 ms", "2"},
                    {"", "<NULL>", "延遲", "250 ms", "3"},
                    {"", "<F5> Key", "KeyDown", "30660 sec", "4"}},
                   "MouseClick 105 1 1\nDelay 12\nComplexKey 111 2 1\nDelay 12\nSetDelay 256 3 1\nDelay 250\n"
                   "KeyDown 62 4 1\nDelayS 30660"},
        ScriptCase{"UnwritableRowsLeftOut",
                   {{"", "", "KeyDown", "12 ms", "1"},
                    {"", "Wheel", "MouseDown", "12 ms", "2"},
                    {"", "A Key", "Jump", "12 ms", "3"},
                    {"", "A Key", "KeyDown", "", "4"}},
                   "KeyDown 4 4 1\nDelay 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridToScript, MalformedDelayCellThrows)
{
    // The bad cells are: no number, an unknown unit, a fraction of a ms, a negative value, and a
    // value too large to hold. Each one makes GridToScript throw and IsValidDelayCell return
    // false.
    for (const char* cell : {"abc ms", "12 hours", "12.5 ms", "-3 ms", "1e999 ms"}) {
        TMacroSteps steps;
        steps.AppendStep(QStringLiteral("A Key"), QStringLiteral("KeyDown"), QString::fromUtf8(cell), QStringLiteral("1"));
        EXPECT_THROW(GridToScript(steps, english), ConversionError) << cell;
        EXPECT_FALSE(IsValidDelayCell(QString::fromUtf8(cell))) << cell;
    }
    // A bare number with no unit counts as a valid delay cell.
    for (const char* cell : {"12 ms", "0.5 sec", "7"})
        EXPECT_TRUE(IsValidDelayCell(QString::fromUtf8(cell))) << cell;
}

TEST(ToScriptName, LooksUpNamesInOrderAndPassesOthers)
{
    // ToScriptName maps a translated word back to its script name; a word no name translates to
    // passes through unchanged.
    EXPECT_EQ(ToScriptName(QStringLiteral("延遲"), translated), QStringLiteral("Delay"));
    EXPECT_EQ(ToScriptName(QStringLiteral("Вставить текст"), translated), QStringLiteral("Paster"));
    EXPECT_EQ(ToScriptName(QStringLiteral("KeyDown"), translated), QStringLiteral("KeyDown"));
}

}  // namespace
