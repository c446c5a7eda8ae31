#pragma once

#include "core/game_style.h"
#include "core/pilot_level.h"

#include <optional>
#include <string_view>

// Which playfields "Play alone" draws from.
enum AlonePlayfields { alone_shooting = 0, alone_flags = 1, alone_any = 2 };
constexpr int alone_playfields_count = 3;

// What "Play alone" plays: kept in "WinZorbo.ini" under [alone] as "style",
// "level" and "playfields". A newcomer's first match is the forgiving one:
// the lenient style, shooting playfields (no flag routes to learn) and the
// easy computer; later the player's own last choice.
struct AloneChoice {
    GameStyle style = style_lenient;
    PilotLevel level = pilot_easy;
    AlonePlayfields playfields = alone_shooting;

    bool operator==(const AloneChoice&) const = default;
};

// "shooting", "flags", "any" and back; nullopt for any other name.
std::optional<AlonePlayfields> alone_playfields_from_name(std::string_view name);
const char* alone_playfields_name(AlonePlayfields playfields);

// Each choice moves on to the next and wraps: the menu's lines are pressed
// through their values. The level keeps to the computer's three.
void next_alone_style(AloneChoice& choice);
void next_alone_level(AloneChoice& choice);
void next_alone_playfields(AloneChoice& choice);
