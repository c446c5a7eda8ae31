// Arbitrary bytes as a player's map text, taken as the game takes a map from
// the player's folder: parsed and checked; a map the checks pass is compiled,
// and the playfield file it makes must pass the game's own file checks.
#include "maps/map_compiler.h"
#include "playfield/playfield_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    MapSource map = parse_map(text, problems);
    check_map(map, problems);
    if (!problems.empty()) {
        return 0;
    }
    std::vector<std::uint8_t> bytes = compile_map(map);
    PlayfieldLayout layout;
    if (check_playfield_layout(bytes.data(), bytes.size(), layout)) {
        std::abort(); // a map that passed its checks made a file the game refuses
    }
    if (!walk_placements(bytes.data(), bytes.size(), layout, [](int, int, int, int) {})) {
        std::abort();
    }
    return 0;
}
