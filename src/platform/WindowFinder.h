#pragma once
// Finding another program's top-level window by its title. On X11 the
// window manager's client list is asked when there is one, else the root
// window's children (and their children, where a window manager frames
// them). A Windows backend, FindWindow, goes beside this one.
#include <QList>
#include <QRect>
#include <QRegularExpression>
#include <QString>

struct TopLevelWindow {
    QString title;
    QRect geometry;  // on the screen
    bool mapped = false;
};

// The desktop's top-level windows with their titles; empty where the
// platform offers no way to look.
QList<TopLevelWindow> TopLevelWindows();

// True when a top-level window titled exactly `title` exists on the desktop.
bool TopLevelWindowExists(const QString& title);

// The screen rectangle of the first shown top-level window whose title
// matches; empty when there is none.
QRect TopLevelWindowGeometry(const QRegularExpression& title);

// True when a window manager runs on the desktop (one that can minimise a
// window). False as well where the platform offers no way to tell.
bool DesktopHasWindowManager();
