#pragma once
// The Windows virtual-key code of a Qt key event, which the key tables start
// from. On X11 it comes from the event's keysym; elsewhere (and for tests on
// the offscreen platform) from Qt's key. A Windows backend takes the event's
// own virtual key.
class QKeyEvent;

// 0 for a key without a virtual-key code.
int VirtualKeyOfEvent(const QKeyEvent& event);
