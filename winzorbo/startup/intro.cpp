#include "startup/intro.h"

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/version_mark.h"
#include "core/waiting.h"
#include "core/zorbo_objects.h"

#include <algorithm>
#include <allegro.h>
#include <string>

namespace {
constexpr int background_colour = 239;
// How long each picture stays, in tenths of a second, unless a key is down.
constexpr int intro_picture_ticks = 30;
constexpr int title_picture_ticks = 40;

// Waits until a key is waiting or the 100 ms counter reaches ticks; the
// window follows its size meanwhile (a start in full screen).
void wait_for_key_or(int ticks) {
    while (!keypressed() && !close_requested() && frame_counter.load() < ticks) {
        wait_a_moment();
    }
}

RGB* palette_object(int index) {
    return zorbo_object<RGB>(index);
}
} // namespace

void run_intro() {
    clear_to_color(surface, background_colour);
    fade_out(64);
    restart_frame();

    blit(zorbo_object<BITMAP>(obj_intro), surface, 0, 0, 0, 14, 640, 451);
    clear_keybuf();
    fade_in(palette_object(obj_palette_intro), 4);
    wait_for_key_or(intro_picture_ticks);
    fade_out(keypressed() ? 64 : 4);
    clear_keybuf();
    restart_frame();

    clear_to_color(surface, background_colour);
    blit(zorbo_object<BITMAP>(obj_title), surface, 0, 0, 0, 40, 640, 400);
    clear_keybuf();
    fade_in_range(palette_object(obj_palette_title), 4, 0, 223);
    wait_for_key_or(title_picture_ticks);
    draw_version(surface);
    int speed = keypressed() ? 64 : 3;
    fade_from_range(palette_object(obj_palette_title), palette_object(obj_palette_menu), speed, 0,
                    223);
}
