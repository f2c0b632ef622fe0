#pragma once
// X11 keysyms to the Windows virtual-key codes that the key tables start
// from. Kept small and local to the recorder; the key capture of the
// Button page has its own table, to be joined with this one.
#include <X11/X.h>

// The virtual-key code of an unshifted keysym; 0 for keys without one.
int VirtualKeyFromKeysym(KeySym symbol);
