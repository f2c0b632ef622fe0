#include "platform/PointerSettings.h"

#include <QProcessEnvironment>

#include "platform/PointerSettingsMemory.h"
#include "platform/PointerSettings_gsettings.h"
#include "platform/PointerSettings_x11.h"
#include "platform/X11Connection.h"

namespace {

// Desktops that keep their pointer settings under GNOME's schema.
bool gnomeLikeDesktop(const QString& desktops)
{
    for (const QString& desktop : desktops.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        for (const char* name : {"GNOME", "Unity", "Budgie", "Pantheon"}) {
            if (desktop.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

std::unique_ptr<TPointerSettings> unavailable()
{
    return std::make_unique<TMemoryPointerSettings>(
        QStringLiteral("No desktop settings service was found to change this setting."));
}

}  // namespace

std::unique_ptr<TPointerSettings> CreatePointerSettings(const QString& name)
{
    if (name == QLatin1String("memory"))
        return std::make_unique<TMemoryPointerSettings>();
    if (name == QLatin1String("none"))
        return unavailable();
    if (name == QLatin1String("gsettings"))
        return std::make_unique<TGSettingsPointerSettings>();
    if (name == QLatin1String("x11"))
        return std::make_unique<TX11PointerSettings>(X11Connection());
    const QString desktops = QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_CURRENT_DESKTOP"));
    if (gnomeLikeDesktop(desktops) && TGSettingsPointerSettings::SchemaInstalled())
        return std::make_unique<TGSettingsPointerSettings>();
    if (xcb_connection_t* connection = X11Connection())
        return std::make_unique<TX11PointerSettings>(connection);
    return unavailable();
}

TPointerSettings& DesktopPointerSettings()
{
    static const std::unique_ptr<TPointerSettings> settings =
        CreatePointerSettings(QProcessEnvironment::systemEnvironment().value(QStringLiteral("KORVO_POINTER_SETTINGS")));
    return *settings;
}
