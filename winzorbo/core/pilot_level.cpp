/*
 * Decides who flies each rocket in the next match, and maps pilot levels to and from their names.
 */
#include "core/pilot_level.h"

#include "core/name_table.h"

PilotLevel match_pilots[2] = {pilot_player, pilot_player};
std::optional<PilotLevel> pilot_overrides[2];
std::optional<PilotLevel> playing_alone;

void choose_match_pilots(const PilotLevel (&chosen)[2]) {
    for (int p = 0; p < 2; ++p) {
        // Play alone outranks both the command line and the settings: player 1 is always at the
        // keyboard and player 2 flies at the chosen level.
        if (playing_alone) {
            match_pilots[p] = p == 0 ? pilot_player : *playing_alone;
        } else {
            match_pilots[p] = pilot_overrides[p] ? *pilot_overrides[p] : chosen[p];
        }
    }
}

int lone_player() {
    for (int p = 0; p < 2; ++p) {
        // Example: pilots {normal, player} give 1, while {player, player} and {easy, hard} both
        // give -1.
        if (match_pilots[p] == pilot_player && computer_flies(match_pilots[1 - p])) {
            return p;
        }
    }
    return -1;
}

namespace {
constexpr const char* names[pilot_level_count] = {"player", "easy", "normal", "hard", "idle"};
}

std::optional<PilotLevel> pilot_level_from_name(std::string_view name) {
    auto index = index_of_name(names, name);
    return index ? std::optional(static_cast<PilotLevel>(*index)) : std::nullopt;
}

const char* pilot_level_name(PilotLevel level) {
    return name_at(names, static_cast<int>(level));
}
