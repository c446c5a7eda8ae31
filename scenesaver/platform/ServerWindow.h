#pragma once

#include <cstdint>

struct xcb_connection_t;

// The X window that shows the screen buffer pixel for pixel, on the
// application's own connection, so that what the X server draws on it and
// what the window repaints from the buffer reach the server in one order.
// Empty where the window is scaled, on another window system, or hidden.
struct ServerWindow {
    xcb_connection_t* connection = nullptr;
    std::uint32_t window = 0;
    double refreshRate = 0; // frames a second of its screen; 0 when unknown

    bool IsSet() const { return connection != nullptr && window != 0; }
};
