/*
 * Loads a playfield into the shared game state. The file's bytes are checked, its datafile is
 * loaded and its BAK, FAST and PAL objects are found. The grid, actor list, base sites, rocket
 * start points and three bitmaps are then built from the scenery and placement layers. Every entry
 * point first calls release_playfield so that nothing of an earlier playfield survives, and
 * check_playfield_files runs the same checks and then releases everything again. A failure returns
 * a text id and the file to name, which is the datafile's path when the datafile is at fault.
 */
#include "playfield/playfield_loader.h"

#include "core/game_state.h"
#include "core/program_directory.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/text_format.h"
#include "core/text_table.h"
#include "core/zorbo_objects.h"
#include "playfield/actor_state_ids.h"
#include "playfield/playfield_file.h"
#include "playfield/playfield_state.h"
#include "playfield/rocket.h"

#include <allegro.h>
#include <cstring>
#include <vector>

namespace {
constexpr int water_colour = 253;

// Returns the first object at or after from whose NAME property starts with prefix, or -1. Because
// the searches are chained, FAST is looked for only from BAK onward and PAL only from FAST onward.
int find_named(const DATAFILE* data, int from, const char* prefix) {
    std::size_t length = std::strlen(prefix);
    for (int i = from; data[i].type != DAT_END; ++i) {
        const char* name = get_datafile_property(&data[i], DAT_ID('N', 'A', 'M', 'E'));
        if (name && std::strncmp(name, prefix, length) == 0) {
            return i;
        }
    }
    return -1;
}

void draw_loading_box(const char* display_name) {
    if (!surface || !game_font) {
        return;
    }
    // The box is drawn in the interface colours, which a fade may have left
    // black.
    set_palette_range(zorbo_object<RGB>(obj_palette_interface), 224, 255, 0);
    std::string message = format_text(text(text_loading), display_name, 256);
    // Half the text width plus a 20-pixel margin on each side, with the box centred on x = 320.
    int half = text_length(game_font, message.c_str()) / 2 + 20;
    rectfill(surface, 320 - half, 130, 320 + half, 180, 21);
    rect(surface, 320 - half, 130, 320 + half, 180, 254);
    textout_centre_ex(surface, game_font, message.c_str(), 320, 140, 254, -1);
}

// The bar runs from x = 220 to left plus up to 100 pixels. The scenery pass fills 220 to 320 and
// the placements fill 320 to 420. With height 50, placement row 25 reaches 370.
void progress_bar(int left, int row) {
    if (surface) {
        rectfill(surface, 220, 164, left + 100 * row / playfield_height, 174, 225);
    }
}

RLE_SPRITE* playfield_sprite(int index) {
    return static_cast<RLE_SPRITE*>(playfield_data[index].dat);
}

void create_bitmaps() {
    int width = cell_pixels * playfield_width;
    int height = cell_pixels * playfield_height;
    world_bitmap = nullptr;
    background_bitmap = nullptr;
    // Video bitmaps are tried only when the driver can blit within video memory. A background that
    // does not fit there falls back to memory, and if the world bitmap fails, both become memory
    // bitmaps. The solid mask is always a memory bitmap.
    if (gfx_capabilities & GFX_HW_VRAM_BLIT) {
        world_bitmap = create_video_bitmap(width + 1, height);
        if (world_bitmap) {
            background_bitmap = create_video_bitmap(width + 1, height);
            if (!background_bitmap) {
                background_bitmap = create_bitmap(width, height);
            }
        }
    }
    if (!world_bitmap) {
        world_bitmap = create_bitmap(width, height);
        background_bitmap = create_bitmap(width, height);
    }
    solid_mask = create_bitmap(width, height);
}

// The file check refuses playfields with more actors than the list holds;
// this keeps the list intact should a placement ever slip past it.
int add_actor(int x, int y, int state, int timer) {
    if (actor_count >= max_actors) {
        return -1;
    }
    // Returns the new actor's index, or -1 when the list is full.
    Actor& actor = actors[actor_count];
    actor = Actor{x, y, timer, state, 0};
    return actor_count++;
}

void scenery_pass(const PlayfieldLayout& layout) {
    for (int row = 0; row < playfield_height; ++row) {
        progress_bar(220, row);
        for (int column = 0; column < playfield_width; ++column) {
            int value = layout.scenery[row * playfield_width + column];
            int x = cell_pixels * column;
            int y = cell_pixels * row;
            Cell& cell = grid[column][row];
            // Each cell is reset here, so the placements that follow only add to a fresh grid.
            cell = Cell{};
            if (value >= 1 && value < scenery_goo) {
                draw_rle_sprite(background_bitmap, playfield_sprite(playfield_bak + value), x, y);
            } else if (value == scenery_goo) {
                cell.kind = cell_goo;
                // Four goo patterns follow column and row parity: column 3, row 2 draws obj_goo +
                // 1.
                int pattern = obj_goo + column % 2 + 2 * (row % 2);
                draw_rle_sprite(background_bitmap, zorbo_object<RLE_SPRITE>(pattern), x, y);
            } else if (value == scenery_water) {
                cell.kind = cell_water;
                rectfill(background_bitmap, x, y, x + 19, y + 19, water_colour);
            }
        }
    }
}

// Parameter 0 fills the whole cell, and any other value fills only half. Under water, the top half
// is filled and a wave seen from below sits on the lower half. Elsewhere, the bottom half is
// filled with a wave seen from above on top. Each wave starts on a random frame with a timer of 1
// to 4. The look upward sees water set by the scenery pass or by placements in earlier rows.
void put_water(int column, int row, int parameter) {
    int x = cell_pixels * column;
    int y = cell_pixels * row;
    if (parameter == 0) {
        rectfill(background_bitmap, x, y, x + 19, y + 19, water_colour);
    } else if (cell_kind(column, row - 1) == cell_water) {
        rectfill(background_bitmap, x, y, x + 19, y + 9, water_colour);
        int state = state_wave_below_0 + zorbo_rand() % wave_frames;
        add_actor(x, y + 10, state, 1 + zorbo_rand() % 4);
    } else {
        rectfill(background_bitmap, x, y + 10, x + 19, y + 19, water_colour);
        int state = state_wave_above_0 + zorbo_rand() % wave_frames;
        add_actor(x, y, state, 1 + zorbo_rand() % 4);
    }
    grid[column][row].kind = cell_water;
}

// Adds the waving flag and records its position and actor index in base_sites. It then marks a 3 ×
// 2 block as this base, from one column left to one column right, on this row and the next,
// clipped at the playfield edges.
void put_base(int column, int row, int base) {
    int x = cell_pixels * column;
    int y = cell_pixels * row;
    int index = add_actor(x, y, flag_state(base), 2);
    base_sites[base] = BaseSite{x, y, index};
    for (int c = column - 1; c <= column + 1; ++c) {
        for (int r = row; r <= row + 1; ++r) {
            if (c >= 0 && c < playfield_width && r < playfield_height) {
                grid[c][r].kind = cell_base + base;
            }
        }
    }
    // draw_signs treats base_count as the number of base sites, numbered from 0 upward.
    ++base_count;
}

void place(int code, int parameter, int column, int row) {
    int x = cell_pixels * column;
    int y = cell_pixels * row;
    if (column >= playfield_width) {
        return;
    }
    Cell& cell = grid[column][row];
    switch (code) {
    case place_solid: {
        RLE_SPRITE* tile = playfield_sprite(playfield_fast + parameter);
        draw_rle_sprite(background_bitmap, tile, x, y);
        draw_rle_sprite(solid_mask, tile, x, y);
        cell.kind = cell_solid;
        break;
    }
    case place_water:
        put_water(column, row, parameter);
        break;
    case place_conveyor:
        add_actor(x, y + 10, parameter == 0 ? state_conveyor_left_0 : state_conveyor_right_0, 1);
        cell.kind = cell_conveyor;
        cell.conveyor_direction = parameter == 0 ? -1 : 1;
        break;
    case place_bumper: {
        // Resting timers cycle by bumper number: bumper 5 rests for 2999.
        static constexpr int rest_timers[4] = {1999, 2999, 3999, 4999};
        // The cell keeps the bumper's actor index, which is -1 if the list was full.
        cell.bumper_actor =
            add_actor(x, y, bumper_resting_state(parameter), rest_timers[parameter % 4]);
        cell.kind = cell_bumper + parameter;
        break;
    }
    case place_base:
        put_base(column, row, parameter);
        break;
    case place_swimmer:
        add_actor(x, y, state_swimming_right_0, 2);
        break;
    case place_ornament:
        add_actor(x, y, state_ornament_resting, 500);
        break;
    case place_bomb:
        add_actor(x - 4, y, state_bomb_falling, 4);
        break;
    case place_hopper:
        add_actor(x, y, state_hopper_falling, 1);
        break;
    case place_carrier:
        add_actor(x, y + 4,
                  zorbo_rand() % 2 == 0 ? state_carrier_left_walking_0
                                        : state_carrier_right_walking_0,
                  4);
        break;
    case place_start:
        // check_playfield refused start numbers above 1, so parameter indexes one of the two
        // rockets.
        rockets[parameter].start_x = x;
        rockets[parameter].start_y = y;
        break;
    default:
        break;
    }
}

void draw_signs() {
    if (base_count == 0) {
        return;
    }
    // Draws one sign per base, under its flag, for base sites 0 to base_count - 1.
    for (int b = 0; b < base_count && b < max_bases; ++b) {
        draw_rle_sprite(background_bitmap, zorbo_object<RLE_SPRITE>(obj_sign0 + b),
                        base_sites[b].x - 10, base_sites[b].y + 28);
    }
}

void copy_controls() {
    for (int p = 0; p < 2; ++p) {
        for (int action = 0; action < control_action_count; ++action) {
            // settings stores controls by action and then by player, and each rocket takes its own
            // player's column.
            rockets[p].controls[action] = settings.controls[action][p];
        }
    }
}

// Holds one entry per datafile object, in order, true only for 8-bit RLE sprites. bak + value
// therefore indexes it the same way it indexes playfield_data.
TileSource tile_source(const DATAFILE* data) {
    TileSource tiles;
    tiles.bak = playfield_bak;
    tiles.fast = playfield_fast;
    for (int i = 0; data[i].type != DAT_END; ++i) {
        tiles.is_sprite.push_back(data[i].type == DAT_RLE_SPRITE &&
                                  static_cast<RLE_SPRITE*>(data[i].dat)->color_depth == 8);
    }
    return tiles;
}
} // namespace

// Pointers are nulled after freeing, so a second call does nothing.
void release_playfield() {
    for (BITMAP** bitmap : {&world_bitmap, &background_bitmap, &solid_mask}) {
        if (*bitmap) {
            destroy_bitmap(*bitmap);
            *bitmap = nullptr;
        }
    }
    if (playfield_data) {
        unload_datafile(playfield_data);
        playfield_data = nullptr;
    }
}

namespace {
std::string datafile_path_in(const std::string& folder, const PlayfieldLayout& layout) {
    return folder + "/" + layout.datafile_name + ".dat";
}

// The checks of the file and its datafile, which stays loaded when they pass.
std::optional<PlayfieldFailure> load_checked_playfield(const std::vector<std::uint8_t>& bytes,
                                                       const std::string& path,
                                                       const std::string& folder,
                                                       PlayfieldLayout& layout) {
    // A layout failure happens before the datafile is loaded, so nothing needs releasing.
    if (auto problem = check_playfield_layout(bytes.data(), bytes.size(), layout)) {
        return PlayfieldFailure{problem->text_id, path};
    }

    // The datafile is named inside the playfield file and looked for in folder.
    std::string datafile_path = datafile_path_in(folder, layout);
    playfield_data = load_datafile(datafile_path.c_str());
    if (!playfield_data) {
        return PlayfieldFailure{problem_datafile, datafile_path};
    }
    playfield_bak = find_named(playfield_data, 0, "BAK");
    playfield_fast = playfield_bak < 0 ? -1 : find_named(playfield_data, playfield_bak, "FAST");
    playfield_pal = playfield_fast < 0 ? -1 : find_named(playfield_data, playfield_fast, "PAL");
    // FAST is also the divider column's tile, drawn whether or not the
    // playfield uses it as a solid tile.
    if (playfield_pal < 0 || playfield_data[playfield_pal].type != DAT_PALETTE ||
        playfield_data[playfield_fast].type != DAT_RLE_SPRITE ||
        static_cast<RLE_SPRITE*>(playfield_data[playfield_fast].dat)->color_depth != 8) {
        release_playfield();
        return PlayfieldFailure{problem_datafile, datafile_path};
    }
    // A tile or placement failure names either the datafile or the playfield file, according to
    // which of the two the problem lies in.
    if (auto problem = check_playfield(bytes.data(), bytes.size(), tile_source(playfield_data))) {
        release_playfield();
        return PlayfieldFailure{problem->text_id,
                                problem->text_id == problem_datafile ? datafile_path : path};
    }
    return std::nullopt;
}

// Everything after the box: the checks, the datafile, the grid and bitmaps.
std::optional<PlayfieldFailure> build_playfield(const std::vector<std::uint8_t>& bytes,
                                                const std::string& path,
                                                const std::string& folder) {
    PlayfieldLayout layout;
    if (auto failure = load_checked_playfield(bytes, path, folder, layout)) {
        return failure;
    }
    // Counts restart before the placements add actors and bases.
    base_count = 0;
    actor_count = 0;
    playfield_width = layout.width;
    playfield_height = layout.height;
    create_bitmaps();
    if (!world_bitmap || !background_bitmap || !solid_mask) {
        release_playfield();
        return PlayfieldFailure{problem_datafile, datafile_path_in(folder, layout)};
    }
    clear_to_color(world_bitmap, 0);
    clear_to_color(background_bitmap, 0);
    clear_to_color(solid_mask, 0);
    // All drawing onto the background happens between acquire and release.
    acquire_bitmap(background_bitmap);
    scenery_pass(layout);
    int progress_row = -1;
    // The checks already proved the placement layer complete, so the walk's result is not needed
    // here. The progress bar advances once for each new row.
    walk_placements(bytes.data(), bytes.size(), layout,
                    [&](int code, int parameter, int column, int row) {
                        if (row != progress_row) {
                            progress_row = row;
                            progress_bar(320, row);
                        }
                        place(code, parameter, column, row);
                    });
    draw_signs();
    release_bitmap(background_bitmap);

    if (surface) {
        clear_bitmap(surface);
    }
    // Colours 0 to 223 come from the playfield's palette, and 224 to 255 stay the interface's.
    set_palette_range(static_cast<RGB*>(playfield_data[playfield_pal].dat), 0, 223, 0);
    set_palette_range(zorbo_object<RGB>(obj_palette_interface), 224, 255, 0);
    copy_controls();
    // The world starts as a copy of the finished background.
    blit(background_bitmap, world_bitmap, 0, 0, 0, 0, background_bitmap->w, background_bitmap->h);
    return std::nullopt;
}
} // namespace

// Checks a file and its datafile without building anything. Nothing stays loaded afterward,
// whatever the result.
std::optional<PlayfieldFailure> check_playfield_files(const std::string& path,
                                                      const std::string& folder) {
    release_playfield();
    std::vector<std::uint8_t> bytes;
    if (!read_whole_file(path, bytes)) {
        return PlayfieldFailure{problem_playfield, path};
    }
    PlayfieldLayout layout;
    auto failure = load_checked_playfield(bytes, path, folder, layout);
    release_playfield();
    return failure;
}

std::optional<PlayfieldFailure> open_playfield(const char* base_name, const char* display_name) {
    return open_playfield_file(playfield_file_path(base_name), data_path("scn"), display_name);
}

// A file that cannot be read fails with the playfield message naming path, and by then the box is
// already shown.
std::optional<PlayfieldFailure>
open_playfield_file(const std::string& path, const std::string& folder, const char* display_name) {
    release_playfield();
    // The box shows while the file is read, and whatever becomes of it.
    draw_loading_box(display_name);
    std::vector<std::uint8_t> bytes;
    if (!read_whole_file(path, bytes)) {
        return PlayfieldFailure{problem_playfield, path};
    }
    return build_playfield(bytes, path, folder);
}

// Works like open_playfield_file, but for bytes already in memory. path only names the file in a
// failure.
std::optional<PlayfieldFailure> open_playfield_bytes(const std::vector<std::uint8_t>& bytes,
                                                     const std::string& path,
                                                     const std::string& folder,
                                                     const char* display_name) {
    release_playfield();
    draw_loading_box(display_name);
    return build_playfield(bytes, path, folder);
}
