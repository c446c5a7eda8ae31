#pragma once

#include "view/cameras.h"

// Against the computer a newcomer cannot tell which half of the screen is
// theirs: for the first seconds of a match a banner at the top of their view
// shows their rocket and the four keys that fly it.
constexpr int start_banner_frames = 100; // 3 s of 30 ms frames
constexpr int start_banner_margin = 8;   // from the view's edges
// The widest line of text the banner holds inside its frame, in pixels.
constexpr int start_banner_text_room = view_width - 2 * start_banner_margin - 4;

// The banner is as wide as in a half of the screen, in the middle of a
// wider view: its left edge.
int start_banner_left(int player);
constexpr int start_banner_top = 16;

// Draws the banner over player's (0 or 1) view on the surface, after the
// frame's drawing; the next frame's view covers it again.
void draw_start_banner(int player);

// Before the first frame without it: the view covers only the playfield, and
// a playfield smaller than the view would keep the banner's pixels beside it.
void erase_start_banner(int player);
