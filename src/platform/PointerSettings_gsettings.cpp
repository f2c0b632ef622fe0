/*
 * Reads and writes GNOME's mouse speed and double-click time through one GSettings object. That
 * object is created at construction only when the schema with both keys is found. Every accessor
 * checks for it first; writers also check that the key is writable and then sync. Free functions
 * convert between the program's levels and the stored double.
 */
#include "platform/PointerSettings_gsettings.h"

// GIO names a struct member `signals`, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <algorithm>
#include <cmath>

namespace {

constexpr char kSchema[] = "org.gnome.desktop.peripherals.mouse";
constexpr char kSpeedKey[] = "speed";
constexpr char kDoubleClickKey[] = "double-click";

// Returns a schema reference the caller must unref, or null when there is no source, no schema, or
// a schema lacking either key. A partial schema counts as missing, so later calls never ask for an
// absent key.
GSettingsSchema* lookUpSchema()
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return nullptr;
    // TRUE makes the lookup also search the parent sources of the default source.
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, kSchema, TRUE);
    if (schema && (!g_settings_schema_has_key(schema, kSpeedKey) ||
                   !g_settings_schema_has_key(schema, kDoubleClickKey))) {
        g_settings_schema_unref(schema);
        return nullptr;
    }
    return schema;
}

}  // namespace

double GSettingsSpeedFromLevel(int level)
{
    // Example: level 3 gives (3 - 5) / 5.0 = -0.4; out-of-range levels are clamped first.
    return (std::clamp(level, 0, kPointerSpeedLevels) - 5) / 5.0;
}

int LevelFromGSettingsSpeed(double speed)
{
    // A NaN or infinite stored value reads as the middle level 5.
    if (!std::isfinite(speed))
        return 5;
    // Rounding absorbs floating error: a stored -0.4 gives lround(-2.0) + 5 = 3. A value another
    // program left, such as 0.33, gives lround(1.65) + 5 = 7.
    return std::clamp(static_cast<int>(std::lround(speed * 5)) + 5, 0, kPointerSpeedLevels);
}

bool TGSettingsPointerSettings::SchemaInstalled()
{
    GSettingsSchema* schema = lookUpSchema();
    if (!schema)
        return false;
    g_settings_schema_unref(schema);
    return true;
}

TGSettingsPointerSettings::TGSettingsPointerSettings()
{
    // g_settings_new() aborts the program on a missing schema: look first.
    if (GSettingsSchema* schema = lookUpSchema()) {
        settings_ = g_settings_new_full(schema, nullptr, nullptr);
        g_settings_schema_unref(schema);
    }
}

TGSettingsPointerSettings::~TGSettingsPointerSettings()
{
    if (settings_)
        g_object_unref(settings_);
}

// An empty result means writable. The missing-schema case is tested first because
// g_settings_is_writable needs the settings object.
QString TGSettingsPointerSettings::keyUnavailableReason(const char* key) const
{
    if (!settings_)
        return QStringLiteral("The desktop settings schema %1 is not installed.").arg(QLatin1String(kSchema));
    if (!g_settings_is_writable(settings_, key))
        return QStringLiteral("The desktop's administrator has locked this setting.");
    return {};
}

std::optional<int> TGSettingsPointerSettings::PointerSpeed() const
{
    if (!settings_)
        return std::nullopt;
    return LevelFromGSettingsSpeed(g_settings_get_double(settings_, kSpeedKey));
}

bool TGSettingsPointerSettings::SetPointerSpeed(int level)
{
    if (!keyUnavailableReason(kSpeedKey).isEmpty())
        return false;
    if (!g_settings_set_double(settings_, kSpeedKey, GSettingsSpeedFromLevel(level)))
        return false;
    // Flushes pending writes so another process reading right after sees the new value.
    g_settings_sync();
    return true;
}

std::optional<int> TGSettingsPointerSettings::DoubleClickTime() const
{
    if (!settings_)
        return std::nullopt;
    return g_settings_get_int(settings_, kDoubleClickKey);
}

bool TGSettingsPointerSettings::SetDoubleClickTime(int milliseconds)
{
    // Zero or negative times are refused before GSettings is touched.
    if (milliseconds <= 0 || !keyUnavailableReason(kDoubleClickKey).isEmpty())
        return false;
    if (!g_settings_set_int(settings_, kDoubleClickKey, milliseconds))
        return false;
    g_settings_sync();
    return true;
}

QString TGSettingsPointerSettings::SpeedUnavailableReason() const
{
    return keyUnavailableReason(kSpeedKey);
}

QString TGSettingsPointerSettings::DoubleClickUnavailableReason() const
{
    return keyUnavailableReason(kDoubleClickKey);
}
