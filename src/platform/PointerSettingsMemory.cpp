/*
 * Keeps both pointer settings as plain fields. Each setter refuses while its reason is non-empty;
 * otherwise it stores the value and counts the write. The test controls overwrite values and
 * reasons directly, without counting a write.
 */
#include "platform/PointerSettingsMemory.h"

#include <algorithm>

TMemoryPointerSettings::TMemoryPointerSettings(const QString& reason)
    : speed_(std::nullopt), doubleClick_(std::nullopt), speedReason_(reason), doubleClickReason_(reason)
{
}

bool TMemoryPointerSettings::SetPointerSpeed(int level)
{
    if (!speedReason_.isEmpty())
        return false;
    // An out-of-range level is stored clamped (for example -3 becomes 0), and the write still
    // counts.
    speed_ = std::clamp(level, 0, kPointerSpeedLevels);
    ++speedWrites;
    return true;
}

bool TMemoryPointerSettings::SetDoubleClickTime(int milliseconds)
{
    if (!doubleClickReason_.isEmpty() || milliseconds <= 0)
        return false;
    doubleClick_ = milliseconds;
    ++doubleClickWrites;
    return true;
}

void TMemoryPointerSettings::SetDesktopValues(std::optional<int> level, std::optional<int> milliseconds)
{
    speed_ = level;
    doubleClick_ = milliseconds;
}

void TMemoryPointerSettings::SetUnavailable(const QString& speedReason, const QString& doubleClickReason)
{
    speedReason_ = speedReason;
    doubleClickReason_ = doubleClickReason;
}
