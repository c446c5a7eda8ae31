#pragma once

#include <optional>
#include <string_view>

// Who flies a rocket: the player at the keyboard (or joystick), or the
// computer at one of three levels. Replays also know an idle pilot that
// never touches the controls.
enum PilotLevel : int {
    pilot_player = 0,
    pilot_easy = 1,
    pilot_normal = 2,
    pilot_hard = 3,
    pilot_idle = 4,
};
constexpr int pilot_level_count = 5;

// "player", "easy", "normal", "hard", "idle" and back; nullopt for any other
// name.
std::optional<PilotLevel> pilot_level_from_name(std::string_view name);
const char* pilot_level_name(PilotLevel level);

constexpr bool computer_flies(PilotLevel level) {
    return level == pilot_easy || level == pilot_normal || level == pilot_hard;
}

// The player (0 or 1) who flies alone against the computer in the match
// being played, which the screens then call "you"; -1 when both rockets
// have players, or neither does.
int lone_player();

// Who flies each rocket in the match being played.
extern PilotLevel match_pilots[2];

// What the command line chose for this session, in place of the settings.
extern std::optional<PilotLevel> pilot_overrides[2];
// "Play alone": player 1 at the keyboard against the computer at this
// level; nullopt in every other match.
extern std::optional<PilotLevel> playing_alone;

// Sets match_pilots for the next match from the settings' choice, the
// command line's and "Play alone".
void choose_match_pilots(const PilotLevel (&chosen)[2]);
