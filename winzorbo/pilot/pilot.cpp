#include "pilot/pilot.h"

#include "core/control_bits.h"
#include "pilot/flight_prediction.h"
#include "pilot/nav_field.h"
#include "pilot/pilot_brain.h"
#include "pilot/pilot_tuning.h"
#include "pilot/plans.h"
#include "pilot/situation.h"
#include "playfield/game_kind.h"
#include "playfield/playfield_state.h"
#include "playfield/rocket.h"
#include "rocket/rocket_motion.h"

bool pilot_debug_view = false;

namespace {
// The goal is rebuilt at most this often, and a pilot whose way to the goal
// has not shortened for two seconds looks for another way for a second.
constexpr int rebuild_frames = 10;
// A new field is settled this many cells a frame (a small playfield at
// once, the largest in about a second).
constexpr int nav_cells_a_frame = 2500;
constexpr int stuck_frames = 67;
constexpr int unstick_frames = 33;

Brain brains[2];

// The line between the two rockets, by the cells they are in; never 0.
std::uint64_t line_between(const Rocket& me, const Rocket& other) {
    auto cell = [](int pixels) {
        return static_cast<std::uint64_t>(pixels / cell_pixels) & 0xffff;
    };
    return 1 + (cell(centre_x(me)) | cell(centre_y(me)) << 16 | cell(centre_x(other)) << 32 |
                cell(centre_y(other)) << 48);
}

bool line_given_up(const Brain& brain, std::uint64_t line) {
    return line == brain.given_up_line && brain.frame < brain.given_up_until;
}

// A shot believed in is progress only while it hits now and then: a line
// whose shots have not hit in line_tries is given up for a while, and the
// pilot, no longer lined up, moves on.
void count_line_shot(Brain& brain, std::uint64_t line, const Rocket& other) {
    if (line != brain.line || other.health < brain.line_health) {
        brain.line = line;
        brain.line_shots = 0;
    }
    brain.line_health = other.health;
    brain.line_shots += 1;
    if (brain.line_shots >= line_tries) {
        brain.given_up_line = line;
        brain.given_up_until = brain.frame + line_given_up_frames;
        brain.line_shots = 0;
    }
}

// On flag playfields a flag in hand waits away from home until the level's
// pace allows the next point.
bool holding_back(const Brain& brain, const Rocket& me) {
    return me.carrying && game_kind_for(base_count) != game_shooting &&
           brain.frame - brain.last_point_frame < pilot_traits(brain.level).point_pace_frames;
}

void look(Brain& brain, int p) {
    const Rocket& me = rockets[p];
    const Rocket& other = rockets[1 - p];
    const PilotTraits& traits = pilot_traits(brain.level);
    brain.last_look = brain.frame;
    brain.error_x = brain.random.spread(traits.aim_error_pixels);
    brain.error_y = brain.random.spread(traits.aim_error_pixels);

    Goal goal = choose_goal(p, brain.frame - brain.other_fired_frame <= threat_memory_frames,
                            traits.fights_for_flags);
    if (holding_back(brain, me)) {
        goal = Goal{centre_x(me) / cell_pixels, centre_y(me) / cell_pixels, false};
    }
    const NavField& nav = brain.nav;
    bool goal_moved = nav.building
                          ? goal.column != nav.next_goal_column || goal.row != nav.next_goal_row
                          : goal.column != nav.goal_column || goal.row != nav.goal_row;
    if (nav.goal_column < 0) {
        build_nav_field(brain.nav, goal.column, goal.row);
        brain.last_build = brain.frame;
    } else if (goal_moved && brain.frame - brain.last_build >= rebuild_frames) {
        start_nav_build(brain.nav, goal.column, goal.row);
        brain.last_build = brain.frame;
    }
    mark_danger(brain);
    foresee_shots(brain, me);

    int mx = centre_x(me);
    int my = centre_y(me);
    brain.engaging = goal.engage && other.health > 0 &&
                     distance(mx, my, centre_x(other), centre_y(other)) < engage_range &&
                     line_of_sight(mx, my, centre_x(other), centre_y(other));
    brain.aim_heading = brain.engaging && !line_given_up(brain, line_between(me, other))
                            ? find_aim_heading(brain, me, other)
                            : -1;

    // Stuck: for two seconds no nearer the goal, no shot fired along a line
    // it believes in and no hit on the other rocket; then a second of another
    // way. A heading that would hit but is never flown (a pilot bouncing on
    // the ground beside a rocket that sits still) is no progress.
    std::uint32_t cost = nav_cost_at(brain.nav, mx, my);
    bool hit_home = other.health < brain.other_health;
    brain.other_health = other.health;
    bool has_a_shot = brain.engaging && brain.aim_heading >= 0 &&
                      brain.frame - brain.last_shot_frame <= stuck_frames;
    if (cost < brain.best_cost || hit_home || has_a_shot) {
        brain.best_cost = cost;
        brain.best_cost_frame = brain.frame;
    } else if (brain.frame - brain.best_cost_frame > stuck_frames) {
        brain.unstick_until = brain.frame + unstick_frames;
        brain.best_cost = nav_unreachable;
        brain.best_cost_frame = brain.frame;
        brain.last_build = -1000;
        brain.heading = brain.random.below(direction_count);
    }
    bool unsticking = brain.frame < brain.unstick_until;
    if (unsticking) {
        brain.engaging = false;
        brain.aim_heading = -1;
    }

    Rollout best = choose_plan(brain, me, other, unsticking);
    PilotTrace& trace = brain.trace;
    trace.count = best.count;
    for (int i = 0; i < best.count; ++i) {
        trace.x[i] = best.x[i];
        trace.y[i] = best.y[i];
    }
    trace.aiming = brain.aim_heading >= 0;
    trace.aim_x = centre_x(other) + brain.error_x;
    trace.aim_y = centre_y(other) + brain.error_y;
}
} // namespace

void start_pilots(std::uint32_t seed) {
    for (int p = 0; p < 2; ++p) {
        Brain& brain = brains[p];
        brain = Brain{};
        brain.level = match_pilots[p];
        if (!computer_flies(brain.level)) {
            continue;
        }
        brain.random.state = seed * 2654435761u + static_cast<std::uint32_t>(p) * 97u + 1u;
        prepare_nav_field(brain.nav);
    }
}

int pilot_input(int p) {
    Brain& brain = brains[p];
    const Rocket& me = rockets[p];
    const Rocket& other = rockets[1 - p];
    brain.frame += 1;
    if (me.score != brain.score) {
        brain.score = me.score;
        brain.last_point_frame = brain.frame;
    }
    if (other.ammunition < brain.other_ammunition) {
        brain.other_fired_frame = brain.frame;
    }
    brain.other_ammunition = other.ammunition;
    if (!computer_flies(brain.level) || me.health <= 0 || brain.nav.width == 0) {
        return 0;
    }
    QuietPrediction quiet;
    if (brain.nav.building && continue_nav_build(brain.nav, nav_cells_a_frame)) {
        // A new field: the way so far is measured afresh.
        brain.best_cost = nav_unreachable;
        brain.best_cost_frame = brain.frame;
    }
    if (brain.frame - brain.last_look >= pilot_traits(brain.level).reaction_frames) {
        look(brain, p);
    }
    // Past the part of the plan it committed to, the pilot does what the
    // copies it flew ahead did: brakes, or hovers until it looks again.
    int input = brain.frame - brain.plan_start < commit_frames
                    ? plan_input(me, brain.heading, brain.mode)
                    : tail_input(me, brain.heading, brain.engaging);
    // The shot leaves after this frame's turn: it is judged on the nose the
    // rocket will have then.
    Rocket turned = me;
    turned.input = input;
    rotate_rocket(turned);
    std::uint64_t line = line_between(me, other);
    if (!line_given_up(brain, line) &&
        shot_would_hit(turned, other, brain.error_x, brain.error_y)) {
        input |= input_fire;
        brain.last_shot_frame = brain.frame;
        count_line_shot(brain, line, other);
    }
    return input;
}

const PilotTrace& pilot_trace(int player) {
    return brains[player].trace;
}
