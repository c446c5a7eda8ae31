#pragma once

#include "core/pilot_level.h"
#include "pilot/nav_field.h"
#include "pilot/pilot.h"
#include "pilot/pilot_random.h"
#include "pilot/steering.h"
#include "rocket/direction_tables.h"

#include <cstdint>
#include <vector>

// What one pilot keeps from frame to frame.
struct Brain {
    PilotLevel level = pilot_player;
    NavField nav;
    PilotRandom random;
    int frame = 0;
    int last_look = -1000;
    int last_build = -1000;
    int heading = direction_up;
    ThrustMode mode = thrust_hover;
    int plan_start = 0; // the frame the plan in hand was first chosen
    bool engaging = false;
    int aim_heading = -1;
    int error_x = 0; // this look's misjudgement of the other rocket
    int error_y = 0;
    std::uint32_t best_cost = nav_unreachable;
    int best_cost_frame = 0;
    int unstick_until = 0;
    int other_health = 0;
    std::vector<std::uint32_t> danger; // the look at which a cell was last dangerous
    // Where the shots in the air will be in each frame of the look ahead,
    // frame by frame; a shot gone into rock is left out.
    std::vector<int> shots_x;
    std::vector<int> shots_y;
    std::vector<int> shots_from; // each frame's first entry, and one past the last
    std::uint32_t look_stamp = 0;
    // The line being fired along (where both rockets are, by cell), the
    // shots fired along it since it last hit, and a line given up on.
    std::uint64_t line = 0;
    int line_shots = 0;
    int line_health = 0;
    std::uint64_t given_up_line = 0;
    // The frame of its last shot: an aim that never fires is no progress.
    int last_shot_frame = -1000;
    int given_up_until = 0;
    // The other rocket's shots left, and the frame it last fired.
    int other_ammunition = 0;
    int other_fired_frame = -1000;
    // The frame of its last point, for the pace of flag deliveries.
    int last_point_frame = 0;
    int score = 0;
    PilotTrace trace;
};
