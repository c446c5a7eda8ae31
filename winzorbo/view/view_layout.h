#pragma once

#include "core/game_state.h"
#include "view/cameras.h"

// Where the players' views and the centre column stand on the screen. Two
// players share it half and half. A player alone against the computer has
// no use for the computer's own view: theirs takes all but the column, which
// moves to the screen's far edge beyond it.
struct ViewLayout {
    int view_x[2];     // left edge of each player's view
    int view_width[2]; // 0: the view is not drawn
    int column_x;      // left edge of the centre column
};

constexpr int centre_column_width = right_view_x - centre_column_x;
constexpr int lone_view_width = screen_width - centre_column_width;

constexpr ViewLayout split_view_layout = {
    {left_view_x, right_view_x}, {view_width, view_width}, centre_column_x};

// The split layout for -1, else the one for that lone player (0 or 1).
constexpr ViewLayout view_layout_for(int lone_player) {
    if (lone_player == 0) {
        return {{0, 0}, {lone_view_width, 0}, lone_view_width};
    }
    if (lone_player == 1) {
        return {{0, centre_column_width}, {0, lone_view_width}, 0};
    }
    return split_view_layout;
}

// The layout of the match being drawn; headless replays keep the split one.
extern ViewLayout view_layout;

// How wide the camera of a player looks: a view not drawn keeps the split
// width, so that its camera stays what it always was.
int camera_width(int player);
