#pragma once

// The game's window as the player handles it: any size, maximised, or full
// screen on the monitor it is on, with the picture scaled to fit. Off X11
// (the tests' headless system) every call does nothing.

// After the graphics mode is set: the window may be resized, and our own
// connection watches its size and exposures. True when the picture scales.
bool open_game_window();

// Before the graphics mode goes away.
void close_game_window();

// The connection to watch for the window's events (-1 when there is none);
// tend_game_window() reads them.
int game_window_connection();

// On the program thread, from every wait: follows a new window size, draws
// again what was exposed, and carries out a full-screen toggle asked for
// by a key.
void tend_game_window();

void set_full_screen(bool full);
bool full_screen();

// Alt+Enter and F11 toggle full screen from any screen; those keys never
// reach the game. wake is called (from the keyboard's thread) so that a
// waiting program thread tends the window at once.
void watch_full_screen_keys(void (*wake)());
