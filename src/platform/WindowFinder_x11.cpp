/*
 * Lists the X11 desktop's titled windows through the application's own xcb connection and answers
 * the header's questions from that list. Each request is sent and its reply awaited at once, and
 * the reply is freed when it goes out of scope. TopLevelWindows gathers candidate ids from the
 * window manager's client list and two levels of the window tree, then reads each one's title, map
 * state and screen position. The existence and geometry lookups rebuild that whole list on every
 * call. Without an X11 connection or root window, every function returns its empty or false
 * result.
 */
#include "platform/WindowFinder.h"

#include "platform/X11Connection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// xcb hands each reply back as a malloc'd block the caller must free, so this pointer calls
// std::free; a failed request gives a null reply, which holds nothing.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// Interns with only_if_exists set, so an atom the server has never seen comes back as
// XCB_ATOM_NONE and is not created; a failed request gives XCB_ATOM_NONE as well.
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The window's title: _NET_WM_NAME (UTF-8) when set, else WM_NAME (Latin-1).
QString windowTitle(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t netWmName, xcb_atom_t utf8)
{
    // Property lengths count 32-bit words, so at most 4096 bytes of a title are read and the rest
    // is cut off.
    constexpr uint32_t kMaxTitleWords = 1024;
    if (netWmName != XCB_ATOM_NONE) {
        // Asked with type UTF8_STRING; the server returns no value when the property has another
        // type, so such a title falls through to WM_NAME.
        auto reply = owned(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, netWmName, utf8, 0, kMaxTitleWords), nullptr));
        if (reply && xcb_get_property_value_length(reply.get()) > 0)
            return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                     xcb_get_property_value_length(reply.get()));
    }
    auto reply = owned(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, kMaxTitleWords), nullptr));
    if (reply && xcb_get_property_value_length(reply.get()) > 0)
        return QString::fromLatin1(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                   xcb_get_property_value_length(reply.get()));
    return {};
}

std::vector<xcb_window_t> children(xcb_connection_t* connection, xcb_window_t window)
{
    auto reply = owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!reply)
        return {};
    const xcb_window_t* first = xcb_query_tree_children(reply.get());
    return {first, first + xcb_query_tree_children_length(reply.get())};
}

std::vector<xcb_window_t> clientList(xcb_connection_t* connection, xcb_window_t root)
{
    const xcb_atom_t list = atom(connection, "_NET_CLIENT_LIST");
    if (list == XCB_ATOM_NONE)
        return {};
    auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, list, XCB_ATOM_WINDOW, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto* first = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, four per window id: 12 bytes give 3 windows.
    return {first, first + xcb_get_property_value_length(reply.get()) / 4};
}

}  // namespace

bool DesktopHasWindowManager()
{
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return false;
    const xcb_window_t root = X11RootWindow(connection);
    // The check only asks that the root carries this property as exactly one 32-bit value (4
    // bytes); it does not look at the window that value names.
    const xcb_atom_t check = atom(connection, "_NET_SUPPORTING_WM_CHECK");
    if (root == XCB_WINDOW_NONE || check == XCB_ATOM_NONE)
        return false;
    auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
    return reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 4;
}

QList<TopLevelWindow> TopLevelWindows()
{
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return {};
    const xcb_window_t root = X11RootWindow(connection);
    if (root == XCB_WINDOW_NONE)
        return {};
    const xcb_atom_t netWmName = atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");

    // Client list first, then each root child followed by its own children; a window reached by
    // more than one of these routes appears more than once in the result.
    std::vector<xcb_window_t> candidates = clientList(connection, root);
    for (const xcb_window_t top : children(connection, root)) {
        candidates.push_back(top);
        // A window manager puts each client window into a frame of its own.
        for (const xcb_window_t framed : children(connection, top))
            candidates.push_back(framed);
    }
    QList<TopLevelWindow> windows;
    for (const xcb_window_t window : candidates) {
        TopLevelWindow found;
        found.title = windowTitle(connection, window, netWmName, utf8);
        if (found.title.isEmpty())
            continue;
        auto attributes = owned(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
        // Viewable means the window and all its ancestors are mapped, so a client inside an
        // unmapped frame counts as not shown.
        found.mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        auto geometry = owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
        // get_geometry gives a position relative to the parent, which is the frame when there is
        // one, so the screen origin comes from translating the window's (0,0) into root
        // coordinates; only width and height come from get_geometry.
        auto origin = owned(xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
        if (geometry && origin)
            found.geometry = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        windows.append(found);
    }
    return windows;
}

bool TopLevelWindowExists(const QString& title)
{
    const QList<TopLevelWindow> windows = TopLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [&](const TopLevelWindow& w) { return w.title == title; });
}

QRect TopLevelWindowGeometry(const QRegularExpression& title)
{
    // The expression matches anywhere in the title unless the pattern anchors itself; the first
    // mapped match in candidate order wins, so client-list entries come before tree entries.
    for (const TopLevelWindow& window : TopLevelWindows())
        if (window.mapped && title.match(window.title).hasMatch())
            return window.geometry;
    return {};
}
