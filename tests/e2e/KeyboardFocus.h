#pragma once
// Which window has the keyboard on a test's X server.
#include <QString>

namespace e2e {

// True when the keyboard focus of `display` lies in `window` or one of its
// children.
bool KeyboardFocusIn(const QString& display, unsigned long window);

}  // namespace e2e
