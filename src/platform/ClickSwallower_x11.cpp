/*
 * The X11 backend of TClickSwallower. Begin marks the grab as wanted and tries it at once; if that
 * fails, a 20 ms timer retries until a grab succeeds or End stops it. End clears the wish, stops
 * the timer and releases a grab that is held. tryGrab sets active_ from the server's reply.
 */
#include "platform/ClickSwallower.h"

#include "platform/X11Connection.h"

#include <cstdlib>

namespace {

constexpr int kRetryMs = 20;

}  // namespace

TClickSwallower::TClickSwallower()
{
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, [this] {
        // The timer keeps firing while another client holds the pointer and stops once the grab is
        // taken.
        if (tryGrab())
            retry_.stop();
    });
}

TClickSwallower::~TClickSwallower()
{
    End();
}

bool TClickSwallower::Begin()
{
    if (!X11Connection())
        return false;
    wanted_ = true;
    // Calling Begin while a grab is held only marks it wanted again; no second grab is made.
    if (!active_ && !tryGrab())
        retry_.start();
    return true;
}

void TClickSwallower::End()
{
    wanted_ = false;
    retry_.stop();
    // Without a grab there is nothing to release.
    if (!active_)
        return;
    active_ = false;
    if (xcb_connection_t* connection = X11Connection()) {
        xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
        xcb_flush(connection);
    }
}

bool TClickSwallower::tryGrab()
{
    xcb_connection_t* connection = X11Connection();
    // A retry that fires after End finds wanted_ false and takes no grab.
    if (!wanted_ || !connection)
        return false;
    const xcb_window_t root = X11RootWindow(connection);
    if (root == XCB_WINDOW_NONE)
        return false;
    // No event mask and no owner events: the grabbed presses are reported to
    // nobody, and Qt sees none of them either.
    const xcb_grab_pointer_cookie_t cookie =
        xcb_grab_pointer(connection, 0, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE,
                         XCB_CURSOR_NONE, XCB_CURRENT_TIME);
    // This waits for the server's answer; a null reply counts as a failed grab.
    xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(connection, cookie, nullptr);
    active_ = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    return active_;
}
