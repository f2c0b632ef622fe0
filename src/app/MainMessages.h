#pragma once
// The window messages the shell and the pages post to the tray form. The
// device link's own (UM_DeviceProfile, the write's completion) are in
// device/DeviceMessages.h.
#include "device/DeviceMessages.h"

inline constexpr int UM_Minimize = WM_USER + 100;
inline constexpr int UM_ShowMainWindow = WM_USER + 101;
inline constexpr int UM_CloseToTray = WM_USER + 102;
inline constexpr int UM_FirstShow = WM_USER + 103;
inline constexpr int UM_ShowButtonPage = WM_USER + 104;
inline constexpr int UM_ShowAdvancedPage = WM_USER + 105;
inline constexpr int UM_ShowMacroPage = WM_USER + 106;
inline constexpr int UM_ShowProfilesPage = WM_USER + 107;
inline constexpr int UM_ShowLibraryPage = WM_USER + 108;
inline constexpr int UM_ShowSupportPage = WM_USER + 109;
inline constexpr int UM_ApplyButtonPage = WM_USER + 110;
inline constexpr int UM_ApplyAdvancedPage = WM_USER + 111;
inline constexpr int UM_ApplyMacroPage = WM_USER + 112;
inline constexpr int UM_ApplyProfilesPage = WM_USER + 113;
inline constexpr int UM_ApplyLibraryPage = WM_USER + 114;
inline constexpr int UM_ProfileChanged = WM_USER + 116;
static_assert(UM_DeviceProfile == WM_USER + 117);

// The system's wake-up notice, delivered as a message like the others.
inline constexpr int WM_POWERBROADCAST = 0x0218;
