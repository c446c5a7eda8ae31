/*
 * Finds a playfield's game kind by counting the base placements in its file after only the layout
 * check, so no datafile is loaded. Every base pair counts, repeats included.
 */
#include "playfield/playfield_kind.h"

#include "playfield/playfield_file.h"

#include <cstdint>
#include <vector>

std::optional<GameKind> playfield_kind(const char* base_name) {
    std::vector<std::uint8_t> bytes;
    if (!read_whole_file(playfield_file_path(base_name), bytes)) {
        return std::nullopt;
    }
    PlayfieldLayout layout;
    if (check_playfield_layout(bytes.data(), bytes.size(), layout)) {
        return std::nullopt;
    }
    int bases = 0;
    bool complete =
        walk_placements(bytes.data(), bytes.size(), layout,
                        [&bases](int code, int, int, int) { bases += code == place_base ? 1 : 0; });
    if (!complete) {
        return std::nullopt;
    }
    return game_kind_for(bases);
}
