#pragma once

#include "playfield/playfield_preview.h"

struct BITMAP;

// The small picture of the selected playfield, in a frame right of the
// playfield menu's list: below the rows the four ways of choosing can take
// (scrolled or not, they stay in the first four), where the shipped
// playfields' names do not reach (a player's own map named with all of its
// 25 characters may run under it).
struct PreviewFrame {
    int left;
    int top;
    int right; // inclusive, as Allegro's rect takes it
    int bottom;
};
inline constexpr PreviewFrame preview_frame = {470, 200, 629, 319};
// Between the frame and the picture.
inline constexpr int preview_frame_margin = 2;

// Interface colours (224..255), the same on every screen.
inline constexpr int preview_frame_colour = 251;
inline constexpr int preview_open_colour = 248;
inline constexpr int preview_rock_colour = 241;
inline constexpr int preview_water_colour = 253;
inline constexpr int preview_goo_colour = 237;
inline constexpr int preview_base_colour = 235;
inline constexpr int preview_start_colours[2] = {231, 225};

// Where the picture goes inside the frame: the playfield's shape kept, as
// large as fits, centred.
struct PreviewPlace {
    int x;
    int y;
    int width;
    int height;
};
PreviewPlace preview_place(int cells_wide, int cells_high);

// Draws the frame and the picture into bitmap.
void draw_preview(BITMAP* bitmap, const PlayfieldPreview& preview);

// Reads every listed playfield's preview again (the menu is rebuilt when a
// style is chosen, after a player may have changed a map of their own).
void read_listed_previews();

// The playfield menu's decoration: the preview of the selected item's
// playfield; nothing for the other items or one that cannot be read.
void draw_selected_preview(BITMAP* bitmap, int item);
