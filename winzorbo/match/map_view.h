#pragma once

// F1 in a match: the whole screen shows the playfield, scrolled by either
// player's controls, while the match stands still. A mode of the match loop:
// each of its frames scrolls and draws instead of playing, until Escape or
// F1 closes it.
struct MapView {
    bool open = false;
    int x = 0; // top left of the screen in world pixels
    int y = 0;
};

// Waits for F1 to come up (so the same press does not close it) and opens
// the view at the top left of the playfield.
void open_map_view(MapView& map);

// One frame of the open view: both players' controls scroll it, then it is
// drawn. Escape, F1 or the close button close it; then the match's screen is
// drawn again and the keys are waited up, so Escape does not end the match.
void map_view_frame(MapView& map);
