#pragma once
// Checks for the macro files of the library.
#include <QString>

#include <optional>

// Why the macro file at `path` cannot be used (missing, not a macro file, a
// malformed repeat type), or nullopt when it reads whole.
std::optional<QString> MacroFileProblem(const QString& path);

// `path` with ".mac" appended unless its extension is exactly ".mac".
QString WithMacroExtension(const QString& path);

// The execution mode a macro file's repeat type stands for: 1..5 as they
// are; anything else (a file fresh from the template has 0) runs once on
// press.
int MacroExecutionMode(int repeatType);
