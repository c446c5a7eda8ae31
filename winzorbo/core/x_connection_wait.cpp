#include "core/x_connection_wait.h"

#include <allegro.h>
// Allegro's own X11 and Unix internals: the connection, the input handler
// and the background thread's switch.
#include <allegro/platform/aintunix.h>
#include <poll.h>
#include <xalleg.h>

namespace {
bool background_may_pause() {
    bool on_x = system_driver && system_driver->id == SYSTEM_XWINDOWS && _xwin.display;
    bool mixing = digi_driver && digi_driver->id != DIGI_NONE;
    return on_x && !mixing && _unix_bg_man && _unix_bg_man->multi_threaded;
}
} // namespace

bool wait_on_x_connection(int wake_fd, int other_fd, int timeout_ms) {
    if (!background_may_pause()) {
        return false;
    }
    _unix_bg_man->disable_interrupts();
    // What Xlib has queued already never makes the connection readable;
    // handling it also sends the window's pending drawing.
    _xwin_handle_input();
    pollfd watched[3] = {
        {ConnectionNumber(_xwin.display), POLLIN, 0}, {wake_fd, POLLIN, 0}, {other_fd, POLLIN, 0}};
    poll(watched, other_fd >= 0 ? 3 : 2, timeout_ms);
    if (watched[0].revents != 0) {
        _xwin_handle_input();
    }
    _unix_bg_man->enable_interrupts();
    return true;
}
