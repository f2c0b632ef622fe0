#pragma once
// Single profiles moved between the working set and profile files: a
// profile file carries one profile in its profile 0.
#include <QString>

#include <optional>

#include "profile/Db_profilecontent.h"

// Copies what a profile file carries of a profile: the seven buttons and the
// advanced settings, of IndependentXY its low byte only.
void CopyProfileFields(const SdbProfile& from, SdbProfile& to);

// `path` with ".pof" appended unless its extension is exactly ".pof".
QString WithProfileExtension(const QString& path);

// Why the profile file at `path` cannot be used (missing, not a profile
// file, a malformed number), or nullopt when it reads whole.
std::optional<QString> ProfileFileProblem(const QString& path);
