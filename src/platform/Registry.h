#pragma once
// The program's two per-user settings, `Language` and `AppPath`, read from
// the key Software\Korvo of the current user: the registry under Windows,
// the user's settings file (~/.config/Korvo.conf) elsewhere. Read only.
#include <QString>

struct KorvoRegistryValues {
    QString language;  // empty: not set
    QString appPath;   // folder without trailing separator; empty: not set
};

KorvoRegistryValues ReadKorvoRegistry();
