#pragma once
// The steps of the macro being edited, as the macro page's grid shows them:
// one row per step (number, object, action, delay, group), and the edits the
// page makes on them (insert, delete with the partner press or release, move,
// recorded steps). No widgets here: the page mirrors these rows in its grid.
#include <QList>
#include <QString>

#include <functional>

struct SMacroStep {
    QString no;      // 1-based row number
    QString object;  // "A Key", "Left Key", "Wheel", a looked-up command, "<NULL>"
    QString action;  // "KeyDown", "MouseUp", "Up", "MouseClick", looked-up "Delay", ...
    QString delay;   // "12 ms", "0.5 sec"
    QString group;   // ties a press to its release
    bool operator==(const SMacroStep&) const = default;
};

// The text of an English key of the language table in the current language.
using MacroLookup = std::function<QString(const QString&)>;

// A recording delay cap: the longest pause the seconds unit may show.
constexpr double kMaxRecordedSeconds = 30660;

class TMacroSteps {
public:
    TMacroSteps();

    // Never empty: an empty macro is one row whose cells are all empty.
    QList<SMacroStep> rows;
    int stepCount = 0;
    int selectedRow = 0;
    int nextGroup = 1;

    bool IsEmpty() const { return rows.size() == 1 && rows[0].no.isEmpty(); }
    int rowCount() const { return int(rows.size()); }
    void Clear();

    // Adds a filled row at the end (the first one reuses the empty row).
    void AppendStep(const QString& object, const QString& action, const QString& delay, const QString& group);

    // The largest number among the group cells; cells that hold no number
    // (a release recorded without its press) count as 0.
    int LargestGroup() const;
    // 1 for an empty grid, else LargestGroup() + 1.
    int NewGroup() const;

    // Inserts a step before the selected row, which stays selected; a "KeyUp"
    // takes the group of the row just inserted before it. A delay of "0.5 ..."
    // becomes "500 ms". Does nothing (false) on an empty macro.
    bool InsertStep(const QString& object, const QString& action, const QString& delayText);

    // Removes the selected row and the first row of its group, then closes
    // the gap in the group numbers. False when there is nothing to delete.
    bool DeleteSelected();
    // Exchange the selected row's cells (not its number) with the row above /
    // below and follow it; false at the edge.
    bool MoveUp();
    bool MoveDown();

    // Appends one recorded event at the end and selects it. Presses take
    // nextGroup, releases the group of the nearest row above with the same
    // object. With `measured`, `measuredDelay` goes to the row before and the
    // new row's delay stays empty until the next event; otherwise the new
    // row gets `cycleText`.
    void AppendRecordedStep(const QString& object, const QString& action, const QString& cycleText, bool measured,
                            const QString& measuredDelay);

    // What Stop leaves: fewer than 3 rows are cleared; a last "Left Key" row
    // after a release (the press on Stop itself) is dropped.
    void FinishRecording();

    // Keeps the first `count` rows (at least the empty row).
    void Truncate(int count);

private:
    void removeRow(int r);
    void renumber(int from);
};

// The object of a key step: the key's name and " Key". The modifier codes
// of the virtual-key conversion (264..271) become the modifiers' own key
// codes (224..231), which the mouse can press.
QString KeyStepObject(int code);

// The delay of a timed step: the cycle's number times `ticks`, in the
// cycle's unit ("sec" capped at kMaxRecordedSeconds). Throws ConversionError
// on a cycle text that holds no number.
QString MeasuredDelay(const QString& cycleText, int ticks);

// The timer interval of a cycle text in milliseconds: 500 for "sec", else
// the number of milliseconds. Throws ConversionError when it is no number.
int CycleIntervalMs(const QString& cycleText);
