/*
 * Keeps the macro page's step table as data. Clear leaves one empty placeholder row while
 * stepCount is 0, and each row carries its number, object, action, delay text and a group that
 * ties a press to its release. Steps arrive through AppendStep when a script loads, through
 * InsertStep at the selected row, or through AppendRecordedStep while recording; FinishRecording
 * then trims the tail. Deleting a step also removes its group partner and closes the gap in group
 * numbers.
 */
#include "macro/MacroSteps.h"

#include <algorithm>

#include "macro/MacroGrid.h"
#include "profile/Mousekeyboardtable.h"
#include "settings/Errors.h"
#include "settings/Stringprocessunit.h"

namespace {

bool isPress(const QString& action)
{
    return action == QLatin1String("KeyDown") || action == QLatin1String("MouseDown") ||
           action == QLatin1String("Down") || action == QLatin1String("Up");
}

int groupNumber(const QString& cell)
{
    bool ok = false;
    const int value = cell.trimmed().toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

TMacroSteps::TMacroSteps()
{
    Clear();
}

void TMacroSteps::Clear()
{
    rows = {SMacroStep{}};
    stepCount = 0;
    selectedRow = 0;
}

void TMacroSteps::AppendStep(const QString& object, const QString& action, const QString& delay,
                             const QString& group)
{
    // The first step fills the placeholder row instead of appending after it.
    if (stepCount > 0)
        rows.append(SMacroStep{});
    rows[stepCount] = {QString::number(stepCount + 1), object, action, delay, group};
    ++stepCount;
}

int TMacroSteps::LargestGroup() const
{
    int largest = 0;
    for (const SMacroStep& row : rows)
        largest = std::max(largest, groupNumber(row.group));
    return largest;
}

int TMacroSteps::NewGroup() const
{
    return IsEmpty() ? 1 : LargestGroup() + 1;
}

bool TMacroSteps::InsertStep(const QString& object, const QString& action, const QString& delayText)
{
    if (IsEmpty())
        return false;
    if (action != QLatin1String("KeyUp"))
        nextGroup = NewGroup();
    const int r = std::clamp(selectedRow, 0, rowCount() - 1);
    SMacroStep step{QString::number(r), object, action, {}, {}};
    // A KeyUp takes the group of the row above the insert point; any other action opens a group
    // one past the largest. Example: with groups 1,1,2,2 and row 2 selected, a KeyDown goes in at
    // row 2 with group 3, and a KeyUp inserted next lands at row 3 with group 3.
    step.group = action == QLatin1String("KeyUp") && r > 0 ? rows[r - 1].group : QString::number(nextGroup);
    // A delay whose number is 0.5, whatever its unit, is stored as "500 ms".
    step.delay = GetField(delayText, QLatin1Char(' '), 0) == QLatin1String("0.5") ? QStringLiteral("500 ms")
                                                                                  : delayText;
    rows.insert(r, step);
    renumber(r);
    selectedRow = r + 1;
    ++stepCount;
    return true;
}

void TMacroSteps::renumber(int from)
{
    for (int i = from; i < rowCount(); ++i)
        rows[i].no = QString::number(i + 1);
}

void TMacroSteps::removeRow(int r)
{
    if (rowCount() == 1) {
        Clear();
        return;
    }
    rows.removeAt(r);
    renumber(r);
    --stepCount;
    selectedRow = std::clamp(selectedRow, 0, rowCount() - 1);
}

bool TMacroSteps::DeleteSelected()
{
    if (IsEmpty())
        return false;
    const int r = std::clamp(selectedRow, 0, rowCount() - 1);
    const QString group = rows[r].group;
    removeRow(r);
    // A step without a group has no partner to take along.
    if (group.trimmed().isEmpty() || IsEmpty())
        return true;
    // The partner is the first remaining row with the same group text.
    const auto partner = std::find_if(rows.begin(), rows.end(), [&](const SMacroStep& row) { return row.group == group; });
    if (partner != rows.end())
        removeRow(int(partner - rows.begin()));
    if (IsEmpty())
        return true;
    // Later groups close the gap: deleting a step of group 2 from groups 1,1,2,2,3,3 leaves
    // 1,1,2,2.
    const int g = groupNumber(group);
    for (SMacroStep& row : rows)
        if (!row.group.trimmed().isEmpty() && groupNumber(row.group) > g)
            row.group = QString::number(groupNumber(row.group) - 1);
    return true;
}

bool TMacroSteps::MoveUp()
{
    const int r = selectedRow;
    if (IsEmpty() || r <= 0 || r >= rowCount())
        return false;
    // Only the contents move; the number column stays in order.
    std::swap(rows[r - 1].object, rows[r].object);
    std::swap(rows[r - 1].action, rows[r].action);
    std::swap(rows[r - 1].delay, rows[r].delay);
    std::swap(rows[r - 1].group, rows[r].group);
    selectedRow = r - 1;
    return true;
}

bool TMacroSteps::MoveDown()
{
    const int r = selectedRow;
    if (IsEmpty() || r < 0 || r + 1 >= rowCount())
        return false;
    selectedRow = r + 1;
    // MoveUp is applied to the row below, and then the selection is set to the moved row's new
    // place.
    const bool moved = MoveUp();
    selectedRow = r + 1;
    return moved;
}

void TMacroSteps::AppendRecordedStep(const QString& object, const QString& action, const QString& cycleText,
                                     bool measured, const QString& measuredDelay)
{
    QString group;
    if (isPress(action)) {
        group = QString::number(nextGroup++);
    } else {
        // A release takes the group of the latest earlier step with the same object, or no group
        // when there is none.
        for (int i = stepCount - 1; i >= 0; --i) {
            if (rows[i].object == object) {
                group = rows[i].group;
                break;
            }
        }
    }
    AppendStep(object, action, measured ? QString() : cycleText, group);
    // A measured delay is the time up to this step, so it goes on the previous row and this row
    // waits with an empty delay.
    if (measured && rowCount() > 1)
        rows[stepCount - 2].delay = measuredDelay;
    selectedRow = rowCount() - 1;
}

void TMacroSteps::FinishRecording()
{
    if (rowCount() < 3) {
        Clear();
        return;
    }
    const QString before = rows[rowCount() - 2].action;
    const bool afterRelease = before.isEmpty() || before == QLatin1String("KeyUp") ||
                              before == QLatin1String("MouseUp") || before == QLatin1String("Down") ||
                              before == QLatin1String("Up");
    // With three or more rows, a trailing Left Key step is dropped when it follows a release, a
    // wheel step or an empty action.
    if (rows.last().object == QLatin1String("Left Key") && afterRelease) {
        rows.removeLast();
        --stepCount;
        selectedRow = std::min(selectedRow, rowCount() - 1);
    }
}

void TMacroSteps::Truncate(int count)
{
    if (count <= 0) {
        Clear();
        return;
    }
    while (rowCount() > count) {
        rows.removeLast();
        --stepCount;
    }
    selectedRow = std::min(selectedRow, rowCount() - 1);
}

QString KeyStepObject(int code)
{
    // Virtual modifier codes are mapped back to the modifiers' own key codes before naming.
    if (code >= KeyCodes::VirtualLeftCtrl && code <= KeyCodes::VirtualRightWindows)
        code = code - KeyCodes::VirtualLeftCtrl + KeyCodes::LeftCtrl;
    return KeyName(code) + QStringLiteral(" Key");
}

QString MeasuredDelay(const QString& cycleText, int ticks)
{
    // Example: "10 ms" and 7 ticks give "70 ms"; "0.5 sec" and 3 ticks give "1.5 sec", capped at
    // kMaxRecordedSeconds.
    const double value = ParseDelayNumber(GetField(cycleText, QLatin1Char(' '), 0), cycleText) * ticks;
    if (GetField(cycleText, QLatin1Char(' '), 1) == QLatin1String("sec"))
        return DelayNumberText(std::min(value, kMaxRecordedSeconds)) + QStringLiteral(" sec");
    return DelayNumberText(value) + QStringLiteral(" ms");
}

int CycleIntervalMs(const QString& cycleText)
{
    // A cycle given in seconds always ticks every 500 ms; a millisecond cycle must be a whole
    // number from 1 to 60000.
    if (GetField(cycleText, QLatin1Char(' '), 1) == QLatin1String("sec"))
        return 500;
    const double value = ParseDelayNumber(GetField(cycleText, QLatin1Char(' '), 0), cycleText);
    if (value < 1 || value > 60000 || value != int(value))
        throw ConversionError(QStringLiteral("'%1' is not a cycle of whole milliseconds").arg(cycleText));
    return int(value);
}
