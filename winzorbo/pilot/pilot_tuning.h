#pragma once

#include "core/pilot_level.h"

// Everything that sets how the computer pilot flies, in one place: what
// tells the levels apart, and the weights by which a plan flown ahead is
// judged (the same for every level).

// The levels differ in how often they look again (reaction), how well they
// judge where the other rocket will be (aim error) and how far they look
// ahead.
struct PilotTraits {
    int reaction_frames;   // frames between two looks at the situation
    int aim_error_pixels;  // how far off the other rocket may be judged
    int look_ahead_frames; // how long each copy is flown ahead
    // On flag playfields, the least time between two of its points: a flag
    // in hand is held away from its base until then.
    int point_pace_frames;
    // With a flag on each side, whether a rocket that shoots and comes near
    // is fought before the flag is taken. A fight costs the time of the
    // race for the flags, which on the larger playfields decides the match;
    // shots in passing cost nothing.
    bool fights_for_flags;
};

// Shots fired along one line (the two rockets in the same cells) without a
// hit before the pilot gives the line up, and how long it stays given up.
constexpr int line_tries = 24;
constexpr int line_given_up_frames = 100;
// The other rocket is a threat for this long after its last shot.
constexpr int threat_memory_frames = 100;
const PilotTraits& pilot_traits(PilotLevel level);

// The cost of a plan, lower is better. Penalties are paid once per frame of
// the look ahead in which the copy meets what they name.
struct PlanWeights {
    double crash;              // each frame a crashed copy does not fly
    double danger;             // near a creature
    double ram;                // within ram_margin of the other rocket
    double ram_margin;         // pixels, across and up
    double shot_hit;           // each foreseen shot the copy meets
    double keep_plan;          // taken off the plan in hand, against dithering
    double speed_near_goal;    // each pixel a frame of speed close to the goal
    double overrun;            // times the share of braking way that runs into rock
    double rest_on_way;        // the goal cost where the copy ends, beside the nearest
    double fight_gap;          // each pixel off the distance kept in a fight
    double fight_speed;        // each pixel a frame of speed in a fight
    double fight_aim_step;     // each direction step the nose is off its aim
    double fight_landed;       // landed while fighting
    double fight_out_of_sight; // the other rocket hidden behind rock
};

inline constexpr PlanWeights plan_weights = {
    .crash = 1.0e6,
    .danger = 400.0,
    .ram = 4000.0,
    .ram_margin = 24.0,
    .shot_hit = 600.0,
    .keep_plan = 6.0,
    .speed_near_goal = 12.0,
    .overrun = 1500.0,
    .rest_on_way = 0.25,
    .fight_gap = 0.5,
    .fight_speed = 8.0,
    .fight_aim_step = 25.0,
    .fight_landed = 200.0,
    .fight_out_of_sight = 300.0,
};
