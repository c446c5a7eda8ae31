#pragma once

#include "core/pilot_level.h"

#include <cstdint>

// The computer pilot. It flies with what a player has: once a frame it sets
// the rocket's four input bits, and nothing else. It plans on a navigation
// field toward its goal (the other rocket, a flag, its base), chooses among
// headings and ways of thrusting by flying copies of its rocket ahead
// through the game's own physics, and fires only when a shot flown ahead
// meets the other rocket before any rock. What sets the levels apart is in
// pilot_tuning.h.

// At the start of a match, for each player the computer flies: a fresh
// pilot on the loaded playfield, its own random sequence from seed.
void start_pilots(std::uint32_t seed);

// Player p's input bits for this frame, from p's pilot.
int pilot_input(int player);

// What the debug view draws of player p's pilot: where its chosen plan
// takes the rocket, and the point it aims at.
constexpr int max_trace_points = 64;
struct PilotTrace {
    int count = 0;
    int x[max_trace_points] = {};
    int y[max_trace_points] = {};
    bool aiming = false;
    int aim_x = 0;
    int aim_y = 0;
};
const PilotTrace& pilot_trace(int player);

// The debug view of the pilots' plans, off until its key is pressed.
extern bool pilot_debug_view;
