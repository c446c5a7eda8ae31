#pragma once

#include "playfield/game_kind.h"

#include <optional>

// The kind of game "scn/<base>.zrb" plays, from the bases its placements
// make, read without loading it; nullopt when the file cannot be read that
// far (it is then not offered where a kind is asked for).
std::optional<GameKind> playfield_kind(const char* base_name);
