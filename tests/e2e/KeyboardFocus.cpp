/*
 * Opens its own Xlib connection, reads the input focus and walks up the window tree from it,
 * stopping below the root, to report whether `window` is met.
 */
#include "KeyboardFocus.h"

#include <X11/Xlib.h>

namespace e2e {

bool KeyboardFocusIn(const QString& display, unsigned long window)
{
    Display* connection = XOpenDisplay(display.toLatin1().constData());
    if (!connection)
        return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(connection, &focus, &revert);
    bool inside = false;
    while (focus != None && focus != PointerRoot && !inside) {
        inside = focus == window;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(connection, focus, &root, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        // A parent equal to the root means a top-level window was reached, so the walk ends there.
        focus = parent == root ? None : parent;
    }
    XCloseDisplay(connection);
    return inside;
}

}  // namespace e2e
