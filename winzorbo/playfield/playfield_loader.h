#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PlayfieldFailure {
    int text_id = 19; // 18: the graphics datafile, 19: the playfield file
    std::string path;
};

// Every check open_playfield_file makes of a playfield file and its
// datafile, without building the playfield; nothing stays loaded.
std::optional<PlayfieldFailure> check_playfield_files(const std::string& path,
                                                      const std::string& folder);

// Loads "scn/<base>.zrb" with its datafile into the grid, the three bitmaps,
// the actor list, the bases and the rockets' start positions and controls.
// On failure nothing stays loaded and the reason is returned.
std::optional<PlayfieldFailure> open_playfield(const char* base_name, const char* display_name);

// The same for a playfield file anywhere, its datafile looked up in folder.
std::optional<PlayfieldFailure>
open_playfield_file(const std::string& path, const std::string& folder, const char* display_name);

// The same for a playfield file's bytes; path only names them in a failure.
std::optional<PlayfieldFailure> open_playfield_bytes(const std::vector<std::uint8_t>& bytes,
                                                     const std::string& path,
                                                     const std::string& folder,
                                                     const char* display_name);

// Frees the bitmaps and the datafile of the loaded playfield.
void release_playfield();
