// noterix-keyboard-held: exits 0 when a client holds the keyboard grabbed (an
// open menu does, from a moment after it is mapped until it closes), 1 when
// none does, 2 without an X server. A test waits on it before typing into a
// menu: keys sent before the grab go to whatever had the focus.
//
// It asks without ever taking the grab itself: a grab request dated before
// the server's last grab fails as "invalid time" when the keyboard is free,
// and as "already grabbed" when another client holds it, which the server
// checks first.

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr xcb_timestamp_t longAgo = 1; // before any grab of this server's life
constexpr int held = 0, notHeld = 1, noServer = 2;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

} // namespace

int main() {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "noterix-keyboard-held: no X server\n");
        xcb_disconnect(connection);
        return noServer;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_window_t root = screens.data->root;
    const std::unique_ptr<xcb_grab_keyboard_reply_t, FreeReply> reply(xcb_grab_keyboard_reply(
        connection,
        xcb_grab_keyboard(connection, 0, root, longAgo, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr));
    int result = notHeld;
    if (!reply) {
        result = noServer;
    } else if (reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED ||
               reply->status == XCB_GRAB_STATUS_FROZEN) {
        result = held;
    } else if (reply->status == XCB_GRAB_STATUS_SUCCESS) {
        // Never expected; given back at once all the same.
        xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
        xcb_flush(connection);
    }
    xcb_disconnect(connection);
    return result;
}
