#include "pilot/plans.h"

#include "pilot/flight_prediction.h"
#include "pilot/nav_field.h"
#include "pilot/pilot_brain.h"
#include "pilot/pilot_tuning.h"
#include "pilot/situation.h"
#include "playfield/playfield_state.h"
#include "playfield/rocket.h"
#include "playfield/solid_mask_probe.h"
#include "rocket/direction_tables.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Near the goal a fast rocket overshoots: speed costs there.
constexpr std::uint32_t near_goal_cost = 6 * nav_step;
// The distance kept from the other rocket in a fight.
constexpr double standoff = 140.0;

// How far a rocket needs to stop from this speed: it turns its tail into
// the way it goes, then brakes.
constexpr double turn_frames_to_brake = 6.0;
constexpr double braking = 0.6; // pixels a frame, each frame

// The share of the way it needs to stop that runs into rock along its
// course (0: room enough). A copy flown ahead may end its look in time, yet
// too fast to stop before the next wall: a short look-ahead must not take
// that for safe.
double overrun(const Rocket& rocket, double speed) {
    if (speed < 1.0) {
        return 0.0;
    }
    double need = speed * turn_frames_to_brake + speed * speed / (2.0 * braking);
    double dx = rocket.vx / speed;
    double dy = rocket.vy / speed;
    constexpr double probe_step = 4.0;
    for (double d = probe_step; d < need; d += probe_step) {
        if (solid_at(centre_x(rocket) + static_cast<int>(dx * d),
                     centre_y(rocket) + static_cast<int>(dy * d))) {
            return (need - d) / need;
        }
    }
    return 0.0;
}

} // namespace

void fly_ahead(const Brain& brain, const Rocket& me, const Rocket& other, int heading,
               ThrustMode mode, int commit, bool engaging, Rollout& out) {
    const PilotTraits& traits = pilot_traits(brain.level);
    Rocket copy = me;
    double penalty = 0.0;
    bool crashed = false;
    std::uint32_t nearest = nav_unreachable;
    bool other_flies = other.landed == rocket_flying;
    double other_x = other.x;
    double other_y = other.y;
    double other_vx = other_flies ? other.vx : 0.0;
    double other_vy = other_flies ? other.vy : 0.0;
    double world_width = static_cast<double>(cell_pixels) * playfield_width;
    out.count = 0;
    for (int k = 0; k < traits.look_ahead_frames; ++k) {
        int input =
            k < commit ? plan_input(copy, heading, mode) : tail_input(copy, heading, engaging);
        if (!predict_frame(copy, input)) {
            penalty += plan_weights.crash * (traits.look_ahead_frames - k);
            crashed = true;
            break;
        }
        penalty += plan_weights.shot_hit * shots_meeting(brain, copy, k);
        if (in_danger(brain, copy)) {
            penalty += plan_weights.danger;
        }
        // The other rocket where it is, going on as it goes: a collision
        // throws both about, in the strict styles often into the rock. The
        // sides of the playfield meet.
        other_x += other_vx;
        other_y += other_vy;
        double across = std::fabs(copy.x - other_x);
        across = std::min(across, std::fabs(world_width - across));
        if (other.health > 0 && across < plan_weights.ram_margin &&
            std::fabs(copy.y - other_y) < plan_weights.ram_margin) {
            penalty += plan_weights.ram;
        }
        if (!engaging) {
            nearest = std::min(nearest, nav_cost_at(brain.nav, centre_x(copy), centre_y(copy)));
        }
        if (out.count < max_trace_points) {
            out.x[out.count] = centre_x(copy);
            out.y[out.count] = centre_y(copy);
            out.count += 1;
        }
    }
    double speed = std::hypot(copy.vx, copy.vy);
    if (!crashed) {
        penalty += plan_weights.overrun * overrun(copy, speed);
    }
    if (engaging) {
        double gap = distance(centre_x(copy), centre_y(copy), centre_x(other), centre_y(other));
        // The nose toward a heading that hits, or else toward the other
        // rocket; a landed rocket cannot turn to aim.
        int aim = brain.aim_heading >= 0 ? brain.aim_heading
                                         : heading_to(centre_x(copy), centre_y(copy),
                                                      centre_x(other), centre_y(other));
        penalty += plan_weights.fight_gap * std::fabs(gap - standoff) +
                   plan_weights.fight_speed * speed +
                   plan_weights.fight_aim_step * steps_between(copy.direction, aim) +
                   (copy.landed == rocket_landed ? plan_weights.fight_landed : 0.0);
        if (!crashed &&
            !line_of_sight(centre_x(copy), centre_y(copy), centre_x(other), centre_y(other))) {
            penalty += plan_weights.fight_out_of_sight;
        }
    } else {
        // Passing through the goal counts (a flag is taken in passing), and
        // where the copy comes to rest a little.
        std::uint32_t cost = nav_cost_at(brain.nav, centre_x(copy), centre_y(copy));
        if (nearest == nav_unreachable || cost == nav_unreachable) {
            penalty += plan_weights.crash;
        } else {
            penalty += nearest + plan_weights.rest_on_way * cost;
        }
        if (cost < near_goal_cost) {
            penalty += plan_weights.speed_near_goal * speed;
        }
    }
    out.score = penalty;
}

Rollout choose_plan(Brain& brain, const Rocket& me, const Rocket& other, bool unsticking) {
    Rollout best;
    best.score = std::numeric_limits<double>::infinity();
    Rollout trial;
    int best_heading = brain.heading;
    ThrustMode best_mode = brain.mode;
    // Every other heading, and besides them the one that hits and the one
    // in hand.
    int headings[direction_count / heading_stride + 2];
    int heading_count = 0;
    for (int heading = 0; heading < direction_count; heading += heading_stride) {
        headings[heading_count++] = heading;
    }
    for (int extra : {brain.aim_heading, brain.heading}) {
        if (extra >= 0 && extra % heading_stride != 0 && headings[heading_count - 1] != extra) {
            headings[heading_count++] = extra;
        }
    }
    for (int h = 0; h < heading_count; ++h) {
        int heading = headings[h];
        for (int m = 0; m < thrust_mode_count; ++m) {
            auto mode = static_cast<ThrustMode>(m);
            // Landed without thrust, a rocket cannot turn: one such plan
            // whatever its heading, lest waiting look like a new plan each
            // time.
            if (mode == thrust_off && me.landed == rocket_landed && heading != me.direction) {
                continue;
            }
            // The plan in hand goes on where it stands: a plan is judged by
            // what the pilot will do, not by a fresh start it never makes.
            bool in_hand = heading == brain.heading && mode == brain.mode;
            int commit = in_hand ? std::max(0, commit_frames - (brain.frame - brain.plan_start))
                                 : commit_frames;
            fly_ahead(brain, me, other, heading, mode, commit, brain.engaging, trial);
            if (in_hand) {
                trial.score -= plan_weights.keep_plan;
            }
            if (unsticking && trial.score < plan_weights.crash) {
                // Away from the way that led nowhere: any heading that does
                // not crash, the one drawn first.
                trial.score = steps_between(heading, brain.heading) * 10.0 + m;
            }
            if (trial.score < best.score) {
                best = trial;
                best_heading = heading;
                best_mode = mode;
            }
        }
    }
    if (best_heading != brain.heading || best_mode != brain.mode) {
        brain.plan_start = brain.frame;
    }
    brain.heading = best_heading;
    brain.mode = best_mode;
    return best;
}
