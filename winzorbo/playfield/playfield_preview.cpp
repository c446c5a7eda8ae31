/*
 * Draws a playfield's menu picture from its file bytes alone. The layout's scenery first makes
 * each cell water, goo or open. walk_placements then lays every placement over that, showing solid
 * pieces, conveyors and bumpers as rock and marking water, bases and the two starts. A refused
 * layout or a failed walk yields no preview.
 */
#include "playfield/playfield_preview.h"

#include "playfield/playfield_file.h"

std::optional<PlayfieldPreview> read_playfield_preview(const std::uint8_t* data, std::size_t size) {
    PlayfieldLayout layout;
    if (check_playfield_layout(data, size, layout)) {
        return std::nullopt;
    }
    PlayfieldPreview preview;
    preview.width = layout.width;
    preview.height = layout.height;
    preview.cells.resize(static_cast<std::size_t>(layout.width) * layout.height);
    for (std::size_t i = 0; i < preview.cells.size(); ++i) {
        int scenery = layout.scenery[i];
        preview.cells[i] = scenery == scenery_water ? preview_water
                           : scenery == scenery_goo ? preview_goo
                                                    : preview_open;
    }
    // Conveyors and bumpers are ground a rocket meets like rock; in a picture
    // this small they read as rock too.
    auto visit = [&preview](int code, int parameter, int column, int row) {
        // Placements arrive as column and row; the cell index is row * width + column, the same
        // order at() reads.
        PreviewCell& cell = preview.cells[static_cast<std::size_t>(row * preview.width + column)];
        switch (code) {
        case place_solid:
        case place_conveyor:
        case place_bumper:
            cell = preview_rock;
            break;
        case place_water:
            cell = preview_water;
            break;
        case place_base:
            cell = preview_base;
            break;
        case place_start:
            // Start parameter 0 marks the first rocket's start; any other value marks the
            // second's.
            cell = parameter == 0 ? preview_start_1 : preview_start_2;
            break;
        default:
            break;
        }
    };
    if (!walk_placements(data, size, layout, visit)) {
        return std::nullopt;
    }
    return preview;
}
