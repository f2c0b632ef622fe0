#pragma once
// The application's own X11 connection and root window, for the X11
// backends of the platform services. Null / none when Qt does not run on X11.
#include <QGuiApplication>

#include <xcb/xcb.h>

inline xcb_connection_t* X11Connection()
{
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

inline xcb_window_t X11RootWindow(xcb_connection_t* connection)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem > 0 ? screens.data->root : xcb_window_t{XCB_WINDOW_NONE};
}
