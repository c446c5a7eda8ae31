/*
 * Reads a cell map of each listed playfield when the playfield menu is built and draws the
 * selected one in the menu's preview frame. read_listed_previews fills listed_previews, one
 * optional per listed playfield in menu order; draw_selected_preview, the menu's decoration, maps
 * the selected item back to it. preview_place fits the map into the frame with its proportions
 * kept, and draw_preview fills each cell as a rectangle.
 */
#include "menus/playfield_preview_box.h"

#include "maps/map_file.h"
#include "menus/playfield_menu.h"
#include "playfield/playfield_file.h"

#include <algorithm>
#include <allegro.h>
#include <optional>
#include <vector>

namespace {
// Empty entries are playfields whose preview could not be read; nothing is drawn for them.
std::vector<std::optional<PlayfieldPreview>> listed_previews;

int colour_of(PreviewCell cell) {
    switch (cell) {
    case preview_rock:
        return preview_rock_colour;
    case preview_water:
        return preview_water_colour;
    case preview_goo:
        return preview_goo_colour;
    case preview_base:
        return preview_base_colour;
    case preview_start_1:
        return preview_start_colours[0];
    case preview_start_2:
        return preview_start_colours[1];
    case preview_open:
        break;
    }
    // Open cells and any value not listed get the open colour, the same as the frame's fill.
    return preview_open_colour;
}

// A base or a start is one cell: on a large playfield it gets at least a
// pixel each way, drawn after the rest so that rock beside it never hides it.
bool marks_a_place(PreviewCell cell) {
    return cell == preview_base || cell == preview_start_1 || cell == preview_start_2;
}

std::optional<PlayfieldPreview> read_preview(const PlayfieldEntry& entry) {
    std::vector<std::uint8_t> bytes;
    // User playfields are compiled from their map file; built-in ones are read whole, and a failed
    // read leaves no preview.
    if (!entry.map_path.empty()) {
        bytes = compile_map_file(entry.map_path).bytes;
    } else if (!read_whole_file(playfield_file_path(entry.base_name), bytes)) {
        return std::nullopt;
    }
    return read_playfield_preview(bytes.data(), bytes.size());
}
} // namespace

PreviewPlace preview_place(int cells_wide, int cells_high) {
    int room_wide = preview_frame.right - preview_frame.left + 1 - 2 * preview_frame_margin;
    int room_high = preview_frame.bottom - preview_frame.top + 1 - 2 * preview_frame_margin;
    PreviewPlace place{0, 0, room_wide, room_high};
    // Compared crosswise, so that no rounding decides which side is full.
    if (cells_wide * room_high >= cells_high * room_wide) {
        place.height = std::max(1, cells_high * room_wide / cells_wide);
    } else {
        place.width = std::max(1, cells_wide * room_high / cells_high);
    }
    place.x = preview_frame.left + preview_frame_margin + (room_wide - place.width) / 2;
    place.y = preview_frame.top + preview_frame_margin + (room_high - place.height) / 2;
    return place;
}

void draw_preview(BITMAP* bitmap, const PlayfieldPreview& preview) {
    rectfill(bitmap, preview_frame.left, preview_frame.top, preview_frame.right,
             preview_frame.bottom, preview_open_colour);
    rect(bitmap, preview_frame.left, preview_frame.top, preview_frame.right, preview_frame.bottom,
         preview_frame_colour);
    PreviewPlace place = preview_place(preview.width, preview.height);
    auto draw_cells = [&](bool places) {
        for (int row = 0; row < preview.height; ++row) {
            // Cell edges come from scaling the cell index, so the cells tile the place without
            // gaps: 100 pixels over 30 rows gives rows 0..2, 3..5, then 6..9.
            int top = place.y + row * place.height / preview.height;
            int bottom = place.y + (row + 1) * place.height / preview.height - 1;
            for (int column = 0; column < preview.width; ++column) {
                PreviewCell cell = preview.at(column, row);
                if (cell == preview_open || marks_a_place(cell) != places) {
                    continue;
                }
                int left = place.x + column * place.width / preview.width;
                int right = place.x + (column + 1) * place.width / preview.width - 1;
                // When cells are smaller than a pixel, right or bottom falls before left or top
                // and the cell is drawn as one pixel.
                rectfill(bitmap, left, top, std::max(left, right), std::max(top, bottom),
                         colour_of(cell));
            }
        }
    };
    draw_cells(false);
    draw_cells(true);
}

void read_listed_previews() {
    int listed = std::min(playfield_count(), max_listed_playfields);
    // Cleared and refilled on each build, sized like the listed items.
    listed_previews.assign(static_cast<std::size_t>(listed), std::nullopt);
    for (int i = 0; i < listed; ++i) {
        listed_previews[static_cast<std::size_t>(i)] = read_preview(playfield_in_menu_order(i));
    }
}

void draw_selected_preview(BITMAP* bitmap, int item) {
    int index = item - playfield_menu_first;
    // The four choices, the separator and back fall outside the previews and draw nothing.
    if (index < 0 || index >= static_cast<int>(listed_previews.size())) {
        return;
    }
    if (const auto& preview = listed_previews[static_cast<std::size_t>(index)]) {
        draw_preview(bitmap, *preview);
    }
}
