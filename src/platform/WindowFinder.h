#pragma once
// Finding another program's top-level window by its title. On X11 the
// window manager's client list is asked when there is one, else the root
// window's children (and their children, where a window manager frames
// them). A Windows backend, FindWindow, goes beside this one.
#include <QString>

// True when a top-level window titled exactly `title` exists on the desktop.
// False as well where the platform offers no way to look.
bool TopLevelWindowExists(const QString& title);

// True when a window manager runs on the desktop (one that can minimise a
// window). False as well where the platform offers no way to tell.
bool DesktopHasWindowManager();
