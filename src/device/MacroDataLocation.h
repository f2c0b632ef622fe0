#pragma once
// Where the memory dump MacroData.txt lives: in the program's folder, as the
// program has always kept it, unless that folder is not writable (an
// installed program); then in the user's own data folder, so that the
// start-up read still succeeds.
#include <QString>

inline constexpr char kMacroDataFileName[] = "MacroData.txt";

// `appDir` ends with a separator; `userDataFolder` does not.
QString MacroDataFilePath(const QString& appDir, const QString& userDataFolder);
// For the installed application state, with the user's data folder
// (~/.local/share/Korvo).
QString MacroDataFilePath();
