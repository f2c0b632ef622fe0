#include "platform/WindowFinder.h"

#include "platform/X11Connection.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The window's title: _NET_WM_NAME (UTF-8) when set, else WM_NAME (Latin-1).
QString windowTitle(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t netWmName, xcb_atom_t utf8)
{
    constexpr uint32_t kMaxTitleWords = 1024;
    if (netWmName != XCB_ATOM_NONE) {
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
    return {first, first + xcb_get_property_value_length(reply.get()) / 4};
}

}  // namespace

bool DesktopHasWindowManager()
{
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return false;
    const xcb_window_t root = X11RootWindow(connection);
    const xcb_atom_t check = atom(connection, "_NET_SUPPORTING_WM_CHECK");
    if (root == XCB_WINDOW_NONE || check == XCB_ATOM_NONE)
        return false;
    auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
    return reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 4;
}

bool TopLevelWindowExists(const QString& title)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return false;
    const xcb_window_t root = X11RootWindow(connection);
    if (root == XCB_WINDOW_NONE)
        return false;
    const xcb_atom_t netWmName = atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");

    const auto matches = [&](xcb_window_t window) { return windowTitle(connection, window, netWmName, utf8) == title; };
    for (const xcb_window_t window : clientList(connection, root))
        if (matches(window))
            return true;
    for (const xcb_window_t top : children(connection, root)) {
        if (matches(top))
            return true;
        for (const xcb_window_t framed : children(connection, top))
            if (matches(framed))
                return true;
    }
    return false;
}
