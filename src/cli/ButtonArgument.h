#pragma once
// The words of `set ... button B FUNCTION`: a button function as the tool's
// user names it, turned into the assignment the encoder takes.
#include <QStringList>

#include "profile/Db_profilecontent.h"

// Takes the function's words from the front of `words` and returns the
// assignment. Forms:
//   NAME                 a function by the name `show` prints ("Left click",
//                        "DPI [+]", "Volume up", "Profile 2", "Disable"...)
//   key COMBO            Ctrl, Shift, Alt, Win and up to three keys by name,
//                        joined by '+' (Ctrl+Shift+<ESC>, Alt+F4)
//   rapid WHAT COUNT     rapid fire COUNT (1..9999) times of a mouse button
//                        by name or of a key
//   macro FILE           the macro of FILE with the execution mode it keeps
// Throws UsageError on words that name no function, and the errors of
// reading a macro file.
SdbTriggerContent TakeButtonFunction(QStringList& words);

// The help lines of the forms above.
QString ButtonFunctionHelp();
