/*
 * Builds a playfield in memory by overwriting the game's global playfield state. The constructor
 * clears the grid, makes cleared bitmaps at cell_pixels per cell plus a 640x480 surface, and
 * empties actors, bases, shots, rockets and the match; the destructor frees the bitmaps. Since all
 * of it is global, a second TestField would overwrite the first.
 */
#include "field_fixture.h"

#include "core/game_state.h"
#include "core/game_style.h"
#include "match/match_state.h"
#include "playfield/rocket.h"
#include "rocket/controls.h"
#include "shots/shots.h"
#include "view/dirty_list.h"

#include <allegro.h>
#include <initializer_list>

TestField::TestField(int width, int height) {
    playfield_width = width;
    playfield_height = height;
    for (int c = 0; c < width; ++c) {
        for (int r = 0; r < height; ++r) {
            grid[c][r] = Cell{};
        }
    }
    solid_mask = create_bitmap(width * cell_pixels, height * cell_pixels);
    world_bitmap = create_bitmap(width * cell_pixels, height * cell_pixels);
    background_bitmap = create_bitmap(width * cell_pixels, height * cell_pixels);
    clear_bitmap(solid_mask);
    clear_bitmap(world_bitmap);
    clear_bitmap(background_bitmap);
    surface = create_bitmap(640, 480);
    clear_bitmap(surface);
    actor_count = 0;
    base_count = 0;
    clear_shots();
    dirty_list = DirtyList{};
    for (Rocket& rocket : rockets) {
        rocket = Rocket{};
    }
    match = MatchState{};
    game_style = style_strict;
    headless_match = true;
    script_controls(0, 0);
    script_controls(1, 0);
}

TestField::~TestField() {
    for (BITMAP** bitmap : {&solid_mask, &world_bitmap, &background_bitmap, &surface}) {
        destroy_bitmap(*bitmap);
        *bitmap = nullptr;
    }
    script_controls(0, -1);
    script_controls(1, -1);
}

void TestField::solid(int column, int row) {
    grid[column][row].kind = cell_solid;
    // rectfill includes both corners, so the +19 fills 20 pixels each way from the cell's corner;
    // colour 1 in the cleared mask marks the cell solid.
    rectfill(solid_mask, column * cell_pixels, row * cell_pixels, column * cell_pixels + 19,
             row * cell_pixels + 19, 1);
}

void TestField::solid_row(int row, int from, int to) {
    for (int c = from; c <= to; ++c) {
        solid(c, row);
    }
}

void TestField::kind(int column, int row, std::int32_t kind, std::int32_t detail) {
    // A fresh Cell replaces the old one, so detail set earlier is lost; detail is used only for a
    // conveyor or one of the eight bumper kinds.
    Cell cell{kind};
    if (kind == cell_conveyor) {
        cell.conveyor_direction = detail;
    } else if (kind >= cell_bumper && kind < cell_bumper + 8) {
        cell.bumper_actor = detail;
    }
    grid[column][row] = cell;
}

int TestField::add_actor(int x, int y, int state, int timer) {
    // Actor's aggregate order puts timer before state. The index before the increment is returned,
    // so the first call gives 0.
    actors[actor_count] = Actor{x, y, timer, state, 0};
    return actor_count++;
}
