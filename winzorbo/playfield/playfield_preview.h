#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// What the playfield menu's small picture shows of each cell: the shape of
// the caves, the water and goo, the bases and where each rocket starts.
enum PreviewCell : std::uint8_t {
    preview_open = 0,
    preview_rock,
    preview_water,
    preview_goo,
    preview_base,
    preview_start_1,
    preview_start_2,
};

struct PlayfieldPreview {
    int width = 0;
    int height = 0;
    std::vector<PreviewCell> cells; // width * height, row by row

    PreviewCell at(int column, int row) const {
        return cells[static_cast<std::size_t>(row * width + column)];
    }
};

// Read from a playfield file's bytes without loading it (no datafile, no
// bitmaps); nothing when the file is refused before its last placement.
std::optional<PlayfieldPreview> read_playfield_preview(const std::uint8_t* data, std::size_t size);
