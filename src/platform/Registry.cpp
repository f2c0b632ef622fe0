/*
 * Reads both values once from the per-user native settings store; a missing value comes back as an
 * empty string.
 */
#include "platform/Registry.h"

#include <QSettings>

KorvoRegistryValues ReadKorvoRegistry()
{
    // Native format: HKEY_CURRENT_USER\Software\Korvo on Windows.
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Korvo"));
    return {settings.value(QStringLiteral("Language")).toString(),
            settings.value(QStringLiteral("AppPath")).toString()};
}
