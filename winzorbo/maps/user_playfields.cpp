/*
 * Finds the player's map folder from the environment and lists each map file there in the
 * playfield catalogue, keeping the map's path on its entry. Opening a map or asking its game kind
 * compiles the file again from that path, so a map edited after listing is used as it now stands.
 */
#include "maps/user_playfields.h"

#include "core/program_directory.h"
#include "maps/map_file.h"
#include "playfield/playfield_file.h"
#include "playfield/playfield_header.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr const char* map_extension = ".map";
} // namespace

std::string user_playfield_folder(const char* data_home, const char* home) {
    std::string base;
    // Example: with XDG_DATA_HOME unset and HOME set to /home/p, the folder is
    // /home/p/.local/share/winzorbo/playfields.
    if (data_home && data_home[0] == '/') {
        base = data_home;
    } else if (home && home[0] == '/') {
        base = std::string(home) + "/.local/share";
    } else {
        return {};
    }
    return base + "/winzorbo/playfields";
}

std::string user_playfield_folder() {
    return user_playfield_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

void list_user_playfields(const std::string& folder) {
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) {
        return;
    }
    std::vector<fs::path> maps;
    for (const auto& item : fs::directory_iterator(folder, error)) {
        if (item.path().extension() == map_extension && item.is_regular_file(error)) {
            maps.push_back(item.path());
        }
    }
    // The same order on every start, whatever the folder's own.
    std::sort(maps.begin(), maps.end());
    for (const fs::path& path : maps) {
        CompiledMap compiled = compile_map_file(path);
        std::string base = path.stem().string();
        PlayfieldHeader header;
        // A map with problems has no bytes; whenever no header is read, the file's stem names the
        // entry in both languages.
        if (auto read = read_playfield_header(compiled.bytes.data(), compiled.bytes.size())) {
            header = *read;
        } else {
            header.swedish_name = base;
            header.english_name = base;
        }
        // When no entry comes back, the map's path and problem are not kept.
        if (PlayfieldEntry* entry = list_playfield(header, base)) {
            entry->map_path = path.string();
            if (!compiled.problems.empty()) {
                entry->problem = compiled.problems.front();
            }
        }
    }
}

std::optional<PlayfieldFailure> open_user_playfield(const PlayfieldEntry& entry,
                                                    const char* display_name) {
    CompiledMap compiled = compile_map_file(entry.map_path);
    // The playfield already loaded is released before the failure is returned with the map's path.
    if (!compiled.problems.empty()) {
        release_playfield();
        return PlayfieldFailure{problem_playfield, entry.map_path};
    }
    fs::path beside = fs::path(entry.map_path).parent_path();
    std::error_code error;
    // A check that ends in an error counts as absent, so the shipped scn folder is used.
    bool own_datafile = fs::exists(beside / (compiled.source.datafile + ".dat"), error);
    std::string folder = own_datafile ? beside.string() : data_path("scn");
    return open_playfield_bytes(compiled.bytes, entry.map_path, folder, display_name);
}

std::optional<GameKind> user_playfield_kind(const PlayfieldEntry& entry) {
    CompiledMap compiled = compile_map_file(entry.map_path);
    if (!compiled.problems.empty()) {
        return std::nullopt;
    }
    // A checked map has 0, 2 or 3 base cells, and that count picks the kind.
    return game_kind_for(map_base_count(compiled.source));
}
