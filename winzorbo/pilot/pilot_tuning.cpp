/*
 * Keeps one row of pilot traits for each level, indexed by the level's number, and returns the row
 * that matches a given level.
 */
#include "pilot/pilot_tuning.h"

namespace {
constexpr int frames_a_second = 33; // 30 ms a frame

constexpr PilotTraits traits_by_level[pilot_level_count] = {
    {0, 0, 0, 0, false},                      // a player flies
    {15, 50, 20, 20 * frames_a_second, true}, // easy
    {5, 16, 30, 10 * frames_a_second, true},  // normal
    {2, 0, 45, 0, false},                     // hard
    {0, 0, 0, 0, false},                      // idle
};
} // namespace

const PilotTraits& pilot_traits(PilotLevel level) {
    int index = static_cast<int>(level);
    // A level outside the table gets the first row, which is all zeros and does not fight for
    // flags.
    return traits_by_level[index >= 0 && index < pilot_level_count ? index : 0];
}
