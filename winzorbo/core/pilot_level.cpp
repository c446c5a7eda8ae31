#include "core/pilot_level.h"

PilotLevel match_pilots[2] = {pilot_player, pilot_player};
std::optional<PilotLevel> pilot_overrides[2];
bool playing_alone = false;

void choose_match_pilots(const PilotLevel (&chosen)[2]) {
    for (int p = 0; p < 2; ++p) {
        if (playing_alone) {
            match_pilots[p] = p == 0 ? pilot_player : pilot_normal;
        } else {
            match_pilots[p] = pilot_overrides[p] ? *pilot_overrides[p] : chosen[p];
        }
    }
}

namespace {
constexpr const char* names[pilot_level_count] = {"player", "easy", "normal", "hard", "idle"};
}

std::optional<PilotLevel> pilot_level_from_name(std::string_view name) {
    for (int level = 0; level < pilot_level_count; ++level) {
        if (name == names[level]) {
            return static_cast<PilotLevel>(level);
        }
    }
    return std::nullopt;
}

const char* pilot_level_name(PilotLevel level) {
    int index = static_cast<int>(level);
    return index >= 0 && index < pilot_level_count ? names[index] : names[0];
}
