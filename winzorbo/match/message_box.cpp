#include "match/message_box.h"

#include "core/control_code.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/waiting.h"

#include <algorithm>
#include <allegro.h>

namespace {
bool confirm_down() {
    return key[KEY_SPACE] || key[KEY_ENTER] || key[KEY_ENTER_PAD] ||
           control_active(settings.controls[action_fire][0]) ||
           control_active(settings.controls[action_fire][1]);
}

void wait_while_confirm_is(bool down) {
    while (confirm_down() == down && !close_requested()) {
        wait_a_moment();
    }
}
} // namespace

void shadowed_text(const char* line, int x, int y) {
    textout_centre_ex(surface, game_font, line, x + 1, y, 239, -1);
    textout_centre_ex(surface, game_font, line, x + 1, y + 1, 239, -1);
    textout_centre_ex(surface, game_font, line, x, y, 254, -1);
}

void message_box(const char* line1, const char* line2) {
    BITMAP* saved = create_bitmap(screen_width, screen_height);
    if (saved) {
        blit(surface, saved, 0, 0, 0, 0, screen_width, screen_height);
    }
    const std::string& hint = text(text_continue_keys);
    int width = std::max(text_length(game_font, line1), text_length(game_font, hint.c_str()));
    if (line2) {
        width = std::max(width, text_length(game_font, line2));
    }
    int height = line2 ? 100 : 80;
    rectfill(surface, 321 - (width / 2 + 20), 160, width / 2 + 339, 160 + height,
             zorbo_rand() % 100);
    rect(surface, 321 - (width / 2 + 20), 160, width / 2 + 339, 160 + height, 254);
    shadowed_text(line1, 320, 180);
    if (line2) {
        shadowed_text(line2, 320, 200);
    }
    shadowed_text(hint.c_str(), 320, line2 ? 228 : 208);
    wait_while_confirm_is(true); // a fire key still held from the round
    wait_while_confirm_is(false);
    wait_while_confirm_is(true);
    if (saved) {
        blit(saved, surface, 0, 0, 0, 0, screen_width, screen_height);
        destroy_bitmap(saved);
    }
}
