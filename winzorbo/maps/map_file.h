#pragma once

#include "maps/map_compiler.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A map text read from a file and compiled in memory, as the game lists and
// opens a player's own playfield and as winzorbo-map checks one.
struct CompiledMap {
    std::vector<std::uint8_t> bytes; // the playfield file; empty when it cannot be played
    MapSource source;
    std::vector<std::string> problems; // each "<file>: <what is wrong>"
};

CompiledMap compile_map_file(const std::filesystem::path& path);

// The bases the map places: the kind of game it plays follows from them.
int map_base_count(const MapSource& map);
