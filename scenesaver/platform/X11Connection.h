#pragma once

struct xcb_connection_t;

// The application's connection to the X server; null without a GUI
// application or on another window system.
xcb_connection_t* X11Connection();
