#pragma once
// The window messages the device link posts to the tray form.
#include <QString>

#include "platform/WindowMessage.h"

// Listener: the mouse switched to the profile in wParam.
inline constexpr int UM_DeviceProfile = WM_USER + 117;

// Write worker: the write has ended; wParam 1 when it succeeded, 0 when it
// failed (the receiver then shows "Insufficient Memory or Write Failure",
// and TUpgradeMacro::LastResult().message says what to do next).
inline constexpr char kUpgradeMacroCompleteName[] = "UPGRADE_MACRO_COMPLETE";
inline int UpgradeMacroCompleteMessage()
{
    return RegisterWindowMessage(QLatin1String(kUpgradeMacroCompleteName));
}
