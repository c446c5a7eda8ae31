/*
 * F11 alone toggles full screen; Enter, main or keypad, toggles it only while Alt is held.
 */
#include "display/full_screen_keys.h"

#include <allegro.h>

bool is_full_screen_key(int key, bool alt_held) {
    int scancode = key >> 8;
    bool enter = scancode == KEY_ENTER || scancode == KEY_ENTER_PAD;
    return scancode == KEY_F11 || (enter && alt_held);
}

bool alt_key_held() {
    return key[KEY_ALT] || key[KEY_ALTGR] || (key_shifts & KB_ALT_FLAG) != 0;
}
