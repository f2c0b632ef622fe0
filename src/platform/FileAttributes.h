#pragma once
#include <QString>

// Sets or clears a file's hidden attribute where the platform has one
// (Windows); elsewhere a file cannot be hidden without renaming it, so this
// does nothing. Returns false only when the attribute could not be changed.
bool SetFileHidden(const QString& path, bool hidden);
