#include "pilot/pilot.h"

#include "core/control_bits.h"
#include "pilot/flight_prediction.h"
#include "pilot/nav_field.h"
#include "pilot/pilot_brain.h"
#include "pilot/pilot_tuning.h"
#include "pilot/plans.h"
#include "pilot/situation.h"
#include "playfield/playfield_state.h"
#include "playfield/rocket.h"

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

void look(Brain& brain, int p) {
    const Rocket& me = rockets[p];
    const Rocket& other = rockets[1 - p];
    const PilotTraits& traits = pilot_traits(brain.level);
    brain.last_look = brain.frame;
    brain.error_x = brain.random.spread(traits.aim_error_pixels);
    brain.error_y = brain.random.spread(traits.aim_error_pixels);

    Goal goal = choose_goal(p);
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
    brain.aim_heading = brain.engaging ? find_aim_heading(brain, me, other) : -1;

    // Stuck: for two seconds no nearer the goal, no shot lined up and no hit
    // on the other rocket; then a second of another way.
    std::uint32_t cost = nav_cost_at(brain.nav, mx, my);
    bool hit_home = other.health < brain.other_health;
    brain.other_health = other.health;
    bool has_a_shot = brain.engaging && brain.aim_heading >= 0;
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
    if (shot_would_hit(me, other, brain.error_x, brain.error_y)) {
        input |= input_fire;
    }
    return input;
}

const PilotTrace& pilot_trace(int player) {
    return brains[player].trace;
}
