/*
 * Holds the layout in use, split at start, and camera widths.
 */
#include "view/view_layout.h"

ViewLayout view_layout = split_view_layout;

int camera_width(int player) {
    int width = view_layout.view_width[player];
    return width > 0 ? width : view_width;
}
