#include "core/pilot_level.h"

PilotLevel match_pilots[2] = {pilot_player, pilot_player};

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
