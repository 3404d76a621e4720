/*
 * Acts as the window manager for an X server that has none, talking to it through xcb directly.
 * forEachWindow opens its own connection and lists the root window's direct children. It keeps
 * those that are mapped, or iconic by ICCCM WM_STATE, and whose _NET_WM_NAME or WM_NAME equals the
 * title, and hands each one to an action. The public functions supply actions that send
 * WM_DELETE_WINDOW, or rewrite WM_STATE and then unmap or map the window. Every call flushes and
 * disconnects before it returns.
 */
#include "window_manager_actions.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace orvanta::testing {

namespace {

// xcb replies are allocated with malloc and must be released with free; this wrapper frees them on
// every return path.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> owned(T* reply) {
    return {reply, &std::free};
}

// only_if_exists is 0, so the atom is created if the server lacks it; a failed reply gives
// XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto reply = owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// Fetches up to 1024 32-bit units (4096 bytes) of any type, but only 8-bit data counts as text; an
// absent property comes back with format 0 and so gives an empty string.
QString textProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    const auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    if (!reply || reply->format != 8) return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

bool mapped(xcb_connection_t* c, xcb_window_t window) {
    const auto reply = owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    // Both viewable and unviewable windows count as mapped.
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

// The ICCCM WM_STATE values for NormalState and IconicState.
constexpr std::uint32_t normalState = 1;
constexpr std::uint32_t iconicState = 3;

bool iconic(xcb_connection_t* c, xcb_window_t window) {
    const xcb_atom_t wmState = atom(c, "WM_STATE");
    const auto reply = owned(xcb_get_property_reply(c, xcb_get_property(c, 0, window, wmState, wmState, 0, 2), nullptr));
    // At least 4 bytes guarantees one 32-bit value to read; a window without WM_STATE is not
    // iconic.
    return reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4 &&
           *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())) == iconicState;
}

// Runs act on each top-level window named title that is mapped (wantMapped) or iconified.
int forEachWindow(const QString& display, const QString& title, bool wantMapped,
                  const std::function<void(xcb_connection_t*, xcb_window_t)>& act) {
    int screenNumber = 0;
    // xcb_connect fills screenNumber from the display name, for example 0 for ":99".
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(display.toLocal8Bit().constData(), &screenNumber), &xcb_disconnect);
    xcb_connection_t* c = connection.get();
    // xcb_connect returns a connection object even when it fails, so the error check decides, and
    // the unique_ptr still disconnects it.
    if (xcb_connection_has_error(c)) return 0;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem == 0) return 0;
    const auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, screens.data->root), nullptr));
    if (!tree) return 0;
    const xcb_atom_t netName = atom(c, "_NET_WM_NAME");
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    int reached = 0;
    // Without a window manager nothing reparents the application's windows, so they remain direct
    // children of the root.
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t window = children[i];
        // restoreWindow asks for iconic windows, which are unmapped, so the map check only applies
        // when wantMapped is set.
        if (wantMapped ? !mapped(c, window) : !iconic(c, window)) continue;
        if (textProperty(c, window, netName) != title && textProperty(c, window, XCB_ATOM_WM_NAME) != title) continue;
        act(c, window);
        ++reached;
    }
    // Sends the queued requests before the connection is closed on return.
    xcb_flush(c);
    return reached;
}

void setWmState(xcb_connection_t* c, xcb_window_t window, std::uint32_t state) {
    const xcb_atom_t wmState = atom(c, "WM_STATE");
    // WM_STATE holds two 32-bit values: the state and the icon window, here none.
    const std::uint32_t value[2] = {state, XCB_WINDOW_NONE};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2, value);
}

}  // namespace

int requestWindowClose(const QString& display, const QString& title) {
    return forEachWindow(display, title, true, [](xcb_connection_t* c, xcb_window_t window) {
        // Value-initialised, so every field not set below is zero.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom(c, "WM_PROTOCOLS");
        message.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        // With propagate off and an empty event mask, the X server delivers the event to the
        // client that created the window.
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    });
}

int iconifyWindow(const QString& display, const QString& title) {
    return forEachWindow(display, title, true, [](xcb_connection_t* c, xcb_window_t window) {
        // WM_STATE is rewritten before the unmap, so by the time the client sees the window
        // unmapped the property already says IconicState.
        setWmState(c, window, iconicState);
        xcb_unmap_window(c, window);
    });
}

int restoreWindow(const QString& display, const QString& title) {
    return forEachWindow(display, title, false, [](xcb_connection_t* c, xcb_window_t window) {
        setWmState(c, window, normalState);
        xcb_map_window(c, window);
    });
}

}  // namespace orvanta::testing
