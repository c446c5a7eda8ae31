#pragma once

// Allegro's X11 driver reads the window's events on a background thread
// that wakes every millisecond, a thousand times a second even while the
// game waits for a key. While nothing is mixed on that thread (no sound
// device), a wait can instead stop the thread and sleep on the X
// connection itself, handing Allegro the events as they come.
//
// Sleeps until wake_fd, other_fd (when not -1) or the X connection is
// readable or timeout_ms have passed, with Allegro's pending events handled
// before and after. False (without waiting) where this is not possible: not
// on X, or with sound.
bool wait_on_x_connection(int wake_fd, int other_fd, int timeout_ms);
