#pragma once

// A key press (Allegro's readkey value: scancode << 8 | character) that
// toggles full screen, with an Alt key held or not.
bool is_full_screen_key(int key, bool alt_held);

// Whether an Alt key is down as the keyboard's thread sees it now: the
// keys' own state, set before a following key is handled, not the
// modifier flags, which the X11 driver takes from the event and can miss.
bool alt_key_held();
