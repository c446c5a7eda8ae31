/*
 * Draws and erases each player's start banner straight onto the surface: a framed box holding the
 * player's rocket sprite and three centred text lines, the last one the player's keys. The box
 * keeps the width of a 300-pixel view less its margins and sits centred in the player's view as
 * view_layout gives it. Drawing and erasing therefore cover the same rectangle. Its height is
 * fixed: margin, the 20-pixel rocket, three 20-pixel lines, then margin again.
 */
#include "view/start_banner.h"

#include "core/control_code.h"
#include "core/game_state.h"
#include "core/text_table.h"
#include "core/zorbo_objects.h"
#include "view/view_layout.h"

#include <allegro.h>
#include <string>

namespace {
constexpr int margin = start_banner_margin;
constexpr int top = start_banner_top;
constexpr int line_height = 20;
constexpr int rocket_size = 20;
constexpr int box_colour = 1;
constexpr int frame_colour = 254;
constexpr int key_colour = 252;
constexpr int bottom = top + margin + rocket_size + 3 * line_height + margin;
constexpr int background_colour = 0;

int banner_right(int player) {
    return start_banner_left(player) + view_width - 2 * margin - 1;
}
} // namespace

int start_banner_left(int player) {
    // spare is how much wider the view is than 300 pixels. For example, a view 400 wide at x 340
    // puts the left edge at 340 + 50 + 8 = 398.
    int spare = view_layout.view_width[player] - view_width;
    return view_layout.view_x[player] + spare / 2 + margin;
}

void draw_start_banner(int player) {
    int left = start_banner_left(player);
    int right = banner_right(player);
    int centre = (left + right) / 2;
    rectfill(surface, left, top, right, bottom, box_colour);
    rect(surface, left, top, right, bottom, frame_colour);
    // The rocket as it stands on its start, in the player's own colours.
    int sprite = player == 0 ? obj_rocket1 : obj_rocket2;
    draw_rle_sprite(surface, zorbo_object<RLE_SPRITE>(sprite), centre - rocket_size / 2,
                    top + margin);
    int y = top + margin + rocket_size + 4;
    textout_centre_ex(surface, game_font, text(text_banner_you).c_str(), centre, y, frame_colour,
                      -1);
    textout_centre_ex(surface, game_font, text(text_banner_keys).c_str(), centre, y + line_height,
                      frame_colour, -1);
    textout_centre_ex(surface, game_font, player_keys_line(player + 1).c_str(), centre,
                      y + 2 * line_height, key_colour, -1);
}

void erase_start_banner(int player) {
    rectfill(surface, start_banner_left(player), top, banner_right(player), bottom,
             background_colour);
}
