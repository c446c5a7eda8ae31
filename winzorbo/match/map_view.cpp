/*
 * Runs the F1 map mode. open_map_view resets the caller's MapView to the top left; each
 * map_view_frame reads both players' controls into rockets[p].input, scrolls 10 pixels per pressed
 * direction, and draws the map at that offset. A close redraws the match screen and clears the
 * keys. The caller's loop checks map.open to choose between this mode and play.
 */
#include "match/map_view.h"

#include "core/control_bits.h"
#include "core/game_state.h"
#include "core/waiting.h"
#include "match/match_state.h"
#include "playfield/playfield_state.h"
#include "playfield/rocket.h"
#include "rocket/controls.h"
#include "view/status_panel.h"
#include "view/world_drawing.h"

#include <allegro.h>

namespace {
constexpr int scroll_step = 10;

void wait_for_key_up(int scancode) {
    // Polls key[] every millisecond; a close request ends the wait so a closed window never hangs
    // here.
    while (key[scancode] && !close_requested()) {
        rest(1);
    }
}

// Fire scrolls up, gas down, left and right sideways, each held at the
// playfield's edges.
void scroll(MapView& map, int input) {
    // The largest top-left offset that keeps the screen on the playfield; for a 1000-pixel-wide
    // playfield and a 640-pixel screen, max_x is 360.
    int max_x = cell_pixels * playfield_width - screen_width;
    int max_y = cell_pixels * playfield_height - screen_height;
    // Fire takes precedence over gas, and left over right, when both of a pair are held.
    if (input & input_fire) {
        if (map.y > 0) {
            map.y -= scroll_step;
        }
    } else if (input & input_gas) {
        if (map.y < max_y) {
            map.y += scroll_step;
        }
    }
    if (input & input_left) {
        if (map.x > 0) {
            map.x -= scroll_step;
        }
    } else if (input & input_right) {
        if (map.x < max_x) {
            map.x += scroll_step;
        }
    }
}

void close_map_view(MapView& map) {
    // The match screen is redrawn in full (centre column, status panel, world) before the keys are
    // waited up and their latched presses forgotten.
    map.open = false;
    draw_centre_column();
    draw_status_panel(match.totals);
    draw_world();
    wait_for_key_up(KEY_ESC);
    wait_for_key_up(KEY_F1);
    // Escape or F1 held to close the map repeats; the match goes on all the
    // same, without the map.
    forget_key_press(KEY_ESC);
    forget_key_press(KEY_F1);
}
} // namespace

void open_map_view(MapView& map) {
    wait_for_key_up(KEY_F1);
    forget_key_press(KEY_F1);
    map = MapView{true, 0, 0};
}

void map_view_frame(MapView& map) {
    // Both the held state and a latched press are checked, so a tap that falls between frames
    // still closes the view.
    if (key[KEY_ESC] || take_key_press(KEY_ESC) || key[KEY_F1] || take_key_press(KEY_F1) ||
        close_requested()) {
        close_map_view(map);
        return;
    }
    // Both players' inputs are applied in the same frame, so their scrolls add up.
    for (int p = 0; p < 2; ++p) {
        read_controls(p);
        scroll(map, rockets[p].input);
    }
    draw_map_view(map.x, map.y);
}
