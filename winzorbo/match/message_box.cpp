/*
 * Draws modal text boxes over the current surface and blocks until a go-on key is pressed and
 * released, then puts the saved picture back. message_box accepts only the confirm keys; round_box
 * also accepts either player's fire control. The text in both goes through shadowed_text.
 */
#include "match/message_box.h"

#include "core/control_bits.h"
#include "core/control_code.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/pad_keys.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/waiting.h"

#include <algorithm>
#include <allegro.h>
#include <initializer_list>

namespace {
constexpr int line_height = 20;

bool confirm_down() {
    return key[KEY_SPACE] || key[KEY_ENTER] || key[KEY_ENTER_PAD] || pad_confirm_held();
}

bool confirm_or_fire_down() {
    // Index 0 and 1 of the fire action are the two players' fire controls.
    return confirm_down() || control_active(settings.controls[action_fire][0]) ||
           control_active(settings.controls[action_fire][1]);
}

// The lines (nullptr ends them early) until go_on() is pressed and let go.
void show_box(std::initializer_list<const char*> lines, bool (*go_on)()) {
    // If this copy cannot be made, the box is still shown, but the picture under it is not
    // restored.
    BITMAP* saved = create_bitmap(screen_width, screen_height);
    if (saved) {
        blit(surface, saved, 0, 0, 0, 0, screen_width, screen_height);
    }
    int width = 0;
    int count = 0;
    // The first nullptr ends the lines, so message_box with a null line2 shows one line.
    for (const char* line : lines) {
        if (!line) {
            break;
        }
        width = std::max(width, text_length(game_font, line));
        ++count;
    }
    // Two lines give a height of 80, so the box spans y 160 to 240; a width of 200 puts its sides
    // at x 221 and 439. The fill colour is zorbo_rand() % 100, so one of palette entries 0 to 99.
    int height = 40 + line_height * count;
    rectfill(surface, 321 - (width / 2 + 20), 160, width / 2 + 339, 160 + height,
             zorbo_rand() % 100);
    rect(surface, 321 - (width / 2 + 20), 160, width / 2 + 339, 160 + height, 254);
    int y = 180;
    for (const char* line : lines) {
        if (!line) {
            break;
        }
        shadowed_text(line, 320, y);
        y += line_height;
    }
    // A key still held from play (the winner's fire, say) counts only when
    // let go and pressed again.
    TicksHeld held;
    // Three waits: until up, until down, until up. A fire key still held when the box opens must
    // first be released; a close request ends each wait at once.
    for (bool wanted_down : {false, true, false}) {
        while (go_on() != wanted_down && !close_requested()) {
            wait_a_moment();
        }
    }
    if (saved) {
        blit(saved, surface, 0, 0, 0, 0, screen_width, screen_height);
        destroy_bitmap(saved);
    }
}
} // namespace

void shadowed_text(const char* line, int x, int y) {
    textout_centre_ex(surface, game_font, line, x + 1, y, 239, -1);
    textout_centre_ex(surface, game_font, line, x + 1, y + 1, 239, -1);
    textout_centre_ex(surface, game_font, line, x, y, 254, -1);
}

void message_box(const char* line1, const char* line2) {
    show_box({line1, line2}, confirm_down);
}

void round_box(const char* line1, const char* line2, const char* how_to_go_on) {
    // With no line2, how_to_go_on moves up into the second slot, because a nullptr there would end
    // the list before it.
    if (!line2) {
        show_box({line1, how_to_go_on}, confirm_or_fire_down);
    } else {
        show_box({line1, line2, how_to_go_on}, confirm_or_fire_down);
    }
}
