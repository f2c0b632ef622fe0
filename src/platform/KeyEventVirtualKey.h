#pragma once
// The Windows virtual-key code of a Qt key event, which the key tables start
// from, through the key-capture table (KeyCapture.h).
class QKeyEvent;

// 0 for a key without a virtual-key code.
int VirtualKeyOfEvent(const QKeyEvent& event);
