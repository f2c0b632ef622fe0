#pragma once
// Single profiles moved between the working set and profile files: a
// profile file carries one profile in its profile 0.
#include <QList>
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

// True when giving button `button` of `profile` another function would take
// away the profile's only left click.
bool TakesAwayOnlyLeftClick(const SdbProfile& profile, int button);

struct ProfileButton {
    int profile = 0;
    int button = 0;  // 0..6
    bool operator==(const ProfileButton&) const = default;
};

// The macro buttons of `set` whose macro file is `path`.
QList<ProfileButton> ButtonsUsingMacroFile(const SdbProfileSet& set, const QString& path);
