#pragma once

#include "playfield/game_kind.h"
#include "playfield/playfield_catalogue.h"
#include "playfield/playfield_loader.h"

#include <optional>
#include <string>

// A player's own playfields: map texts (*.map) in a folder of the player's
// home, read as they are, with no tool to run.

// $XDG_DATA_HOME/winzorbo/playfields, or ~/.local/share/winzorbo/playfields
// without it (a relative XDG_DATA_HOME is ignored, as the XDG rules say);
// empty when there is no home.
std::string user_playfield_folder(const char* data_home, const char* home);
std::string user_playfield_folder();

// Adds every map in the folder, by file name, after the shipped playfields
// of its list. A map that cannot be played is listed too, its first problem
// kept as "<file>: <problem>"; it gets the standard list's English and
// Swedish name from its file name.
void list_user_playfields(const std::string& folder);

// Reads and compiles the map again and opens it. Its datafile is looked up
// beside the map first, then among the shipped ones.
std::optional<PlayfieldFailure> open_user_playfield(const PlayfieldEntry& entry,
                                                    const char* display_name);

// The kind of game a listed map plays; nothing when it cannot be played.
std::optional<GameKind> user_playfield_kind(const PlayfieldEntry& entry);
