#include "pilot/pilot_tuning.h"

namespace {
constexpr PilotTraits traits_by_level[pilot_level_count] = {
    {0, 0, 0},    // a player flies
    {15, 50, 20}, // easy
    {5, 16, 30},  // normal
    {2, 0, 45},   // hard
    {0, 0, 0},    // idle
};
} // namespace

const PilotTraits& pilot_traits(PilotLevel level) {
    int index = static_cast<int>(level);
    return traits_by_level[index >= 0 && index < pilot_level_count ? index : 0];
}
