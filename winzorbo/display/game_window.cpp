#include "display/game_window.h"

#include "display/full_screen_keys.h"
#include "display/scaled_picture.h"
#include "display/x_lock.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <allegro.h>
#include <allegro/platform/aintunix.h>
#include <atomic>
#include <xalleg.h>

namespace {
// Our own connection: Allegro's reads its events on a thread of its own and
// never looks at a window's size.
Display* watch = nullptr;
Window managed = 0; // the window the window manager frames and sizes
Window drawn = 0;   // Allegro's drawing window inside it
int width = 0;
int height = 0;
bool full = false;
// Where the window was before full screen on an X server without a
// window manager, which we then size ourselves.
XWindowAttributes before_full = {};
std::atomic<bool> toggle_wanted{false};
void (*wake_program)() = nullptr;

// The smallest window the picture is still worth looking at in.
constexpr int smallest_width = 320;
constexpr int smallest_height = 240;
// _NET_WM_STATE's actions.
constexpr long state_remove = 0;
constexpr long state_add = 1;
// A request from a normal application, as the window manager should see it.
constexpr long source_application = 1;

int filter_key(int key) {
    if (!is_full_screen_key(key, alt_key_held())) {
        return key;
    }
    toggle_wanted = true;
    if (wake_program) {
        wake_program();
    }
    return 0; // swallowed: no menu takes Enter from Alt+Enter
}

bool window_manager_running() {
    Atom check = XInternAtom(watch, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(watch, DefaultRootWindow(watch), check, 0, 1, False, XA_WINDOW,
                                    &type, &format, &count, &after, &data) == Success &&
                 type == XA_WINDOW && count == 1;
    if (data) {
        XFree(data);
    }
    return found;
}

void let_window_resize() {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) {
        return;
    }
    hints->flags = PMinSize;
    hints->min_width = smallest_width;
    hints->min_height = smallest_height;
    XSetWMNormalHints(watch, managed, hints);
    XFree(hints);
}

void ask_window_manager(bool want_full) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = managed;
    event.xclient.message_type = XInternAtom(watch, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = want_full ? state_add : state_remove;
    event.xclient.data.l[1] =
        static_cast<long>(XInternAtom(watch, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[2] = 0;
    event.xclient.data.l[3] = source_application;
    XSendEvent(watch, DefaultRootWindow(watch), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// No window manager: the window covers the whole screen itself, and goes
// back where it was.
void size_window_ourselves(bool want_full) {
    if (want_full) {
        XGetWindowAttributes(watch, managed, &before_full);
        XMoveResizeWindow(watch, managed, 0, 0,
                          static_cast<unsigned>(DisplayWidth(watch, DefaultScreen(watch))),
                          static_cast<unsigned>(DisplayHeight(watch, DefaultScreen(watch))));
    } else if (before_full.width > 0) {
        XMoveResizeWindow(watch, managed, before_full.x, before_full.y,
                          static_cast<unsigned>(before_full.width),
                          static_cast<unsigned>(before_full.height));
    }
}
} // namespace

bool open_game_window() {
    if (watch || !start_scaled_picture()) {
        return watch != nullptr;
    }
    lock_allegro_x();
    managed = _xwin.wm_window ? _xwin.wm_window : _xwin.window;
    drawn = _xwin.window;
    const char* name = DisplayString(_xwin.display);
    unlock_allegro_x();
    watch = XOpenDisplay(name);
    if (!watch) {
        // The picture still shows, at its own size.
        return false;
    }
    XSelectInput(watch, managed, StructureNotifyMask);
    XSelectInput(watch, drawn, ExposureMask);
    let_window_resize();
    XWindowAttributes now = {};
    if (XGetWindowAttributes(watch, managed, &now)) {
        width = now.width;
        height = now.height;
        place_scaled_picture(width, height);
    }
    XFlush(watch);
    return true;
}

void close_game_window() {
    keyboard_callback = nullptr;
    wake_program = nullptr;
    if (watch) {
        XCloseDisplay(watch);
        watch = nullptr;
    }
    stop_scaled_picture();
}

int game_window_connection() {
    return watch ? ConnectionNumber(watch) : -1;
}

void tend_game_window() {
    if (!watch) {
        return;
    }
    if (toggle_wanted.exchange(false)) {
        set_full_screen(!full);
    }
    int new_width = width;
    int new_height = height;
    bool exposed = false;
    while (XPending(watch) > 0) {
        XEvent event;
        XNextEvent(watch, &event);
        if (event.type == ConfigureNotify && event.xconfigure.window == managed) {
            new_width = event.xconfigure.width;
            new_height = event.xconfigure.height;
        } else if (event.type == Expose && event.xexpose.count == 0) {
            exposed = true;
        }
    }
    if (new_width != width || new_height != height || exposed) {
        width = new_width;
        height = new_height;
        place_scaled_picture(width, height);
    }
}

void set_full_screen(bool want_full) {
    full = want_full;
    if (!watch) {
        return;
    }
    if (window_manager_running()) {
        ask_window_manager(want_full);
    } else {
        size_window_ourselves(want_full);
    }
    XFlush(watch);
}

bool full_screen() {
    return full;
}

void watch_full_screen_keys(void (*wake)()) {
    wake_program = wake;
    keyboard_callback = filter_key;
}
