#pragma once

// Against the computer a newcomer cannot tell which half of the screen is
// theirs: for the first seconds of a match a banner at the top of their view
// shows their rocket and the four keys that fly it.
constexpr int start_banner_frames = 100; // 3 s of 30 ms frames

// Draws the banner over player's (0 or 1) view on the surface, after the
// frame's drawing; the next frame's view covers it again.
void draw_start_banner(int player);

// Before the first frame without it: the view covers only the playfield, and
// a playfield smaller than the view would keep the banner's pixels beside it.
void erase_start_banner(int player);
