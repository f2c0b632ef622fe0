#pragma once
// Key capture: a key as the desktop reports it, turned into the Windows
// virtual-key code that the key table converts (KeyCodeFromVirtualKey).
// The X11 backend reads the keysym, falling back to Qt's key where there is
// no native one (the offscreen platform); the Windows backend will take the
// event's native virtual key as it is.
#include <QtGlobal>

// What the desktop tells of one key.
struct TKeyPress {
    int qtKey = 0;           // Qt::Key
    quint32 nativeKey = 0;   // X11: the keysym; 0 when the platform gives none
    quint32 scanCode = 0;    // X11: the key code, which tells left from right
};

// Virtual-key codes above 255 are no Windows codes: they name a media key by
// its key code directly, which the conversion passes through unchanged.
constexpr int kFirstMediaVirtualKey = 256;

// The virtual-key code of the key, or 0 when the table does not know it.
int VirtualKeyFromKeyPress(const TKeyPress& key);
