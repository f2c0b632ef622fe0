/*
 * Tests TMacroSteps. The editing tests check that insertion goes before the selected row, that
 * deleting a step also removes its partner and closes the gap in the group numbers, and that moves
 * stop at the edges while the numbers stay per position. The recording tests check that
 * AppendRecordedStep gives each press a new group and each release its press's group, and that
 * measured delays go to the row before. The remaining tests cover the delay texts from
 * MeasuredDelay and CycleIntervalMs, key names from KeyStepObject, and which stop click
 * FinishRecording drops.
 */
#include <gtest/gtest.h>

#include "macro/MacroSteps.h"
#include "settings/Errors.h"

namespace {

// Three steps: a click with group 1, a wheel notch with 2, a delay with 3.
class ThreeSteps : public ::testing::Test {
protected:
    // Rows are appended with groups 1, 2 and 3, so the next new group is 4.
    void SetUp() override
    {
        steps.AppendStep(QStringLiteral("LeftClick"), QStringLiteral("MouseClick"), QStringLiteral("12 ms"), QStringLiteral("1"));
        steps.AppendStep(QStringLiteral("Wheel"), QStringLiteral("Up"), QStringLiteral("12 ms"), QStringLiteral("2"));
        steps.AppendStep(QStringLiteral("<NULL>"), QStringLiteral("Delay"), QStringLiteral("40 ms"), QStringLiteral("3"));
    }

    // Collects one field of every row through a pointer to member, such as &SMacroStep::action, so
    // that a whole column can be compared at once.
    QStringList column(QString SMacroStep::*cell) const
    {
        QStringList cells;
        for (const SMacroStep& row : steps.rows)
            cells.append(row.*cell);
        return cells;
    }

    TMacroSteps steps;
};

TEST_F(ThreeSteps, KeystrokeGoesBeforeSelectedStepAsPressAndRelease)
{
    // Both inserts go before the wheel step. The press takes new group 4 (one above the highest).
    // The release lands after the press and shares its group. The numbers are redone as 1 to 5 and
    // the selection follows the wheel step to row 3.
    steps.selectedRow = 1;
    ASSERT_TRUE(steps.InsertStep(QStringLiteral("B Key"), QStringLiteral("KeyDown"), QStringLiteral("96 ms")));
    ASSERT_TRUE(steps.InsertStep(QStringLiteral("B Key"), QStringLiteral("KeyUp"), QStringLiteral("96 ms")));
    EXPECT_EQ(steps.stepCount, 5);
    EXPECT_EQ(column(&SMacroStep::no), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(column(&SMacroStep::action), QStringList({"MouseClick", "KeyDown", "KeyUp", "Up", "Delay"}));
    EXPECT_EQ(column(&SMacroStep::group), QStringList({"1", "4", "4", "2", "3"}));
    EXPECT_EQ(steps.rows[1].delay, QStringLiteral("96 ms"));
    EXPECT_EQ(steps.selectedRow, 3);  // still the wheel step
}

TEST_F(ThreeSteps, HalfSecondCycleInsertsFiveHundredMs)
{
    // A "0.5 sec" cycle is stored as "500 ms" in the new row, which goes before the selected first
    // row.
    steps.InsertStep(QStringLiteral("Copy"), QStringLiteral("ComplexKey"), QStringLiteral("0.5 sec"));
    EXPECT_EQ(steps.rows[0].delay, QStringLiteral("500 ms"));
    EXPECT_EQ(steps.rows[0].group, QStringLiteral("4"));
}

TEST_F(ThreeSteps, DeletingAReleaseTakesItsPressAndClosesTheGroupGap)
{
    steps.selectedRow = 0;
    steps.InsertStep(QStringLiteral("B Key"), QStringLiteral("KeyDown"), QStringLiteral("12 ms"));
    // The pair goes in at the top with group 4. The loop then makes it group 1 and shifts the
    // others to 2, 3 and 4.
    steps.InsertStep(QStringLiteral("B Key"), QStringLiteral("KeyUp"), QStringLiteral("12 ms"));
    // Renumber the pair below the others to see the gap close.
    for (SMacroStep& row : steps.rows)
        row.group = row.group == QLatin1String("4") ? QStringLiteral("1") : QString::number(row.group.toInt() + 1);
    steps.selectedRow = 1;  // the release
    // Deleting the release also removes row 0, the press with the same group. Groups 2, 3 and 4
    // then close down to 1, 2 and 3.
    ASSERT_TRUE(steps.DeleteSelected());
    EXPECT_EQ(steps.stepCount, 3);
    EXPECT_EQ(column(&SMacroStep::action), QStringList({"MouseClick", "Up", "Delay"}));
    EXPECT_EQ(column(&SMacroStep::group), QStringList({"1", "2", "3"}));
    EXPECT_EQ(column(&SMacroStep::no), QStringList({"1", "2", "3"}));
}

TEST_F(ThreeSteps, DeletingAClickRemovesOnlyIt)
{
    steps.selectedRow = 0;
    // A click has no partner, so only it goes, and groups 2 and 3 close down to 1 and 2.
    ASSERT_TRUE(steps.DeleteSelected());
    EXPECT_EQ(column(&SMacroStep::action), QStringList({"Up", "Delay"}));
    EXPECT_EQ(column(&SMacroStep::group), QStringList({"1", "2"}));
}

TEST_F(ThreeSteps, DeletingEveryStepLeavesTheEmptyRow)
{
    // Each delete removes the selected row. After three deletes only the blank row is left, and a
    // further delete returns false.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(steps.DeleteSelected());
    EXPECT_TRUE(steps.IsEmpty());
    EXPECT_EQ(steps.stepCount, 0);
    EXPECT_FALSE(steps.DeleteSelected());
}

TEST_F(ThreeSteps, MovesKeepNumbersAndStopAtTheEdges)
{
    steps.selectedRow = 0;
    // The selection follows the moved row, and the number cells stay 1, 2, 3 because numbers
    // belong to positions.
    EXPECT_FALSE(steps.MoveUp());
    EXPECT_TRUE(steps.MoveDown());
    EXPECT_EQ(steps.selectedRow, 1);
    EXPECT_EQ(column(&SMacroStep::action), QStringList({"Up", "MouseClick", "Delay"}));
    EXPECT_EQ(column(&SMacroStep::no), QStringList({"1", "2", "3"}));
    steps.selectedRow = 2;
    EXPECT_FALSE(steps.MoveDown());
    EXPECT_TRUE(steps.MoveUp());
    EXPECT_EQ(column(&SMacroStep::action), QStringList({"Up", "Delay", "MouseClick"}));
}

TEST(MacroSteps, EmptyMacroTakesNoInsertion)
{
    TMacroSteps steps;
    // An empty macro has no row to insert before, so InsertStep fails and adds nothing.
    EXPECT_FALSE(steps.InsertStep(QStringLiteral("A Key"), QStringLiteral("KeyDown"), QStringLiteral("12 ms")));
    EXPECT_TRUE(steps.IsEmpty());
}

TEST(MacroSteps, ReleaseWithoutGroupNumbersCountsAsNoGroup)
{
    TMacroSteps steps;
    steps.AppendStep(QStringLiteral("A Key"), QStringLiteral("KeyUp"), QStringLiteral("12 ms"), QString());
    steps.AppendStep(QStringLiteral("B Key"), QStringLiteral("KeyDown"), QStringLiteral("12 ms"), QStringLiteral("1"));
    // The empty group text is skipped: the highest group is 1, so NewGroup gives 2.
    EXPECT_EQ(steps.NewGroup(), 2);
    steps.selectedRow = 0;
    // The release has no group, so no press is taken with it and B Key stays.
    ASSERT_TRUE(steps.DeleteSelected());  // no partner: the press stays
    ASSERT_EQ(steps.stepCount, 1);
    EXPECT_EQ(steps.rows[0].object, QStringLiteral("B Key"));
}

TEST(RecordedSteps, PressesTakeNewGroupsReleasesFindTheirPress)
{
    TMacroSteps steps;
    steps.nextGroup = 1;
    const QString cycle = QStringLiteral("0.5 sec");
    // Each press takes the next group, counting from nextGroup. Each release takes the group of
    // the press with the same object: A Key gets 2 and <LCtrl> gets 1. Z Key has no press, so its
    // group is empty.
    for (const auto& [object, action] : {std::pair{"<LCtrl> Key", "KeyDown"}, {"A Key", "KeyDown"},
                                         {"A Key", "KeyUp"}, {"<LCtrl> Key", "KeyUp"}, {"Z Key", "KeyUp"}})
        steps.AppendRecordedStep(QString::fromUtf8(object), QString::fromUtf8(action), cycle, false, {});
    ASSERT_EQ(steps.stepCount, 5);
    const QStringList groups = {steps.rows[0].group, steps.rows[1].group, steps.rows[2].group, steps.rows[3].group,
                                steps.rows[4].group};
    EXPECT_EQ(groups, QStringList({"1", "2", "2", "1", ""}));
    // Without a measured delay, a row's delay is the cycle text, and the selection moves to the
    // last appended row.
    EXPECT_EQ(steps.rows[4].delay, cycle);
    EXPECT_EQ(steps.selectedRow, 4);
}

TEST(RecordedSteps, MeasuredDelayGoesToTheRowBefore)
{
    TMacroSteps steps;
    // When the delay is measured, the new row's cell stays empty. The next step writes its measure
    // into the row before it: 12 ms × 9 = 108 ms. The first measure, 3, has no row before it and
    // is not written anywhere.
    steps.AppendRecordedStep(QStringLiteral("A Key"), QStringLiteral("KeyDown"), QStringLiteral("12 ms"), true,
                             MeasuredDelay(QStringLiteral("12 ms"), 3));
    EXPECT_EQ(steps.rows[0].delay, QString());
    steps.AppendRecordedStep(QStringLiteral("A Key"), QStringLiteral("KeyUp"), QStringLiteral("12 ms"), true,
                             MeasuredDelay(QStringLiteral("12 ms"), 9));
    EXPECT_EQ(steps.rows[0].delay, QStringLiteral("108 ms"));
    EXPECT_EQ(steps.rows[1].delay, QString());
}

TEST(RecordedSteps, MeasuredDelayText)
{
    // MeasuredDelay multiplies the cycle by the count and keeps the unit: 0.5 sec × 3 = 1.5 sec.
    // 0.5 sec × 72000 would be 36000 sec, and the result is capped at 30660 sec. CycleIntervalMs
    // turns sec into ms (0.5 sec gives 500) and keeps ms as they are.
    EXPECT_EQ(MeasuredDelay(QStringLiteral("12 ms"), 1), QStringLiteral("12 ms"));
    EXPECT_EQ(MeasuredDelay(QStringLiteral("0.5 sec"), 3), QStringLiteral("1.5 sec"));
    EXPECT_EQ(MeasuredDelay(QStringLiteral("0.5 sec"), 72000), QStringLiteral("30660 sec"));
    EXPECT_THROW(MeasuredDelay(QStringLiteral("fast"), 1), ConversionError);
    EXPECT_EQ(CycleIntervalMs(QStringLiteral("0.5 sec")), 500);
    EXPECT_EQ(CycleIntervalMs(QStringLiteral("48 ms")), 48);
    EXPECT_THROW(CycleIntervalMs(QStringLiteral("x ms")), ConversionError);
}

TEST(RecordedSteps, ModifiersBecomeTheirOwnKeys)
{
    EXPECT_EQ(KeyStepObject(264), QStringLiteral("<LCtrl> Key"));
    // Codes 271 and 231 give the same object name.
    EXPECT_EQ(KeyStepObject(271), KeyStepObject(231));
    EXPECT_EQ(KeyStepObject(4), QStringLiteral("A Key"));
}

struct StopCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> recorded;  // object, action
    int rowsLeft;
};

class StopRecording : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopRecording, DropsOnlyTheStopPress)
{
    TMacroSteps steps;
    for (const auto& [object, action] : GetParam().recorded)
        steps.AppendRecordedStep(QString::fromUtf8(object), QString::fromUtf8(action), QStringLiteral("12 ms"), false, {});
    // FinishRecording drops the last left press only when it follows a release. A right press
    // stays, and so does a left press after a press. With only two rows recorded, the macro is
    // cleared.
    steps.FinishRecording();
    // An empty macro still has its blank row, so the row count is taken as 0 when IsEmpty.
    EXPECT_EQ(steps.IsEmpty() ? 0 : steps.rowCount(), GetParam().rowsLeft);
    EXPECT_EQ(steps.stepCount, GetParam().rowsLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopRecording,
    ::testing::Values(
        StopCase{"LeftPressAfterRelease", {{"A Key", "KeyDown"}, {"A Key", "KeyUp"}, {"Left Key", "MouseDown"}}, 2},
        StopCase{"RightPressStays", {{"A Key", "KeyDown"}, {"A Key", "KeyUp"}, {"Right Key", "MouseDown"}}, 3},
        StopCase{"LeftPressAfterPressStays", {{"A Key", "KeyDown"}, {"B Key", "KeyDown"}, {"Left Key", "MouseDown"}}, 3},
        StopCase{"TooFewRowsCleared", {{"A Key", "KeyDown"}, {"Left Key", "MouseDown"}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
