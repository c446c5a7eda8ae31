#pragma once

// Restores last frame's sprites, draws actors, rockets and shots into the
// world bitmap and copies both views to the surface.
void draw_world();

// The whole screen shows the world from (x, y).
void draw_map_view(int x, int y);

// The water colour drifts a little every sixth frame.
void reset_shimmer();
void shimmer_water();
