#pragma once
// Macro script text <-> the macro page's step rows. The script holds pairs
// of lines: an action line ("KeyDown 4 1 1") and a delay line ("Delay 12"
// or "DelayS 0.5").
#include <QStringList>

#include "macro/MacroSteps.h"

// The rows of `lines`. Unknown commands give no row (their delay line goes
// with them); a last action line without its delay line is ignored. Throws
// ConversionError on a code or delay that is no number; nothing is returned
// then, so the caller keeps what it showed.
TMacroSteps ScriptToGrid(const QStringList& lines, const MacroLookup& lookup);

// The script of `steps`. Rows with an empty object or an action that fits no
// script word are left out. Throws ConversionError on a delay cell whose
// number or unit is malformed; nothing is returned then.
QStringList GridToScript(const TMacroSteps& steps, const MacroLookup& lookup);

// The name of the key table whose looked-up text is `text`; `text` itself
// when none is.
QString ToScriptName(const QString& text, const MacroLookup& lookup);

// Adds the delay line of a delay cell ("12 ms", "0.5 sec") to `lines`;
// nothing for an empty cell. Throws ConversionError on a malformed one.
void AppendDelayLine(QStringList& lines, const QString& delayCell);

// A delay number in the general text form: up to 15 significant digits, no
// trailing zeros, a point as separator (12, 0.5, 1.5).
QString DelayNumberText(double value);

// Reads a delay number written with a point (or the locale's separator);
// throws ConversionError naming `what` otherwise.
double ParseDelayNumber(const QString& text, const QString& what);

// True when `cell` is a delay cell GridToScript can write: a number from 0
// and a unit "ms" or "sec".
bool IsValidDelayCell(const QString& cell);
