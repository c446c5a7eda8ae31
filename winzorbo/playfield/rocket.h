#pragma once

#include "core/control_bits.h"

// How a rocket rests on the scenery. A rocket that landed on a wall and
// stays against it in the next frames leans there: it may turn away, where
// a landed rocket holds still until it thrusts off.
enum Landing : unsigned char {
    rocket_flying = 0,
    rocket_landed = 1,
    rocket_leaning = 2,
};

// Health and ammunition a rocket starts a round with.
constexpr int full_health = 100;
constexpr int full_ammunition = 500;

// One player's rocket.
struct Rocket {
    int x = 0;
    int y = 0;
    int health = 0;
    int ammunition = 0;
    int direction = 0; // 0..23 in 15 degree steps clockwise from straight up (direction_tables.h)
    int in_water = 0;
    int start_x = 0;
    int start_y = 0;
    double vx = 0.0;
    double vy = 0.0;
    int flame = 0;
    int controls[control_action_count] = {}; // ControlCodes, by ControlAction
    int input = 0;                           // InputBits of this frame
    int score = 0;
    int crashes = 0; // into the scenery, since the match began
    unsigned char carrying = 0;
    Landing landed = rocket_flying;
    unsigned char carry_cooldown = 0;
};

extern Rocket rockets[2];

// Set when a rocket's health, ammunition or score changed: the frame shows
// the new figures once, at its end, and clears it.
extern bool rocket_status_changed;
