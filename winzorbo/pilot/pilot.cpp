#include "pilot/pilot.h"

#include "actors/actor_states.h"
#include "core/control_bits.h"
#include "core/game_style.h"
#include "pilot/flight_prediction.h"
#include "pilot/nav_field.h"
#include "playfield/game_kind.h"
#include "playfield/playfield_state.h"
#include "playfield/rocket.h"
#include "playfield/solid_mask_probe.h"
#include "rocket/direction_tables.h"
#include "shots/shots.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

bool pilot_debug_view = false;

namespace {
constexpr PilotTraits traits_by_level[pilot_level_count] = {
    {0, 0, 0},    // a player flies
    {15, 50, 20}, // easy
    {5, 16, 30},  // normal
    {2, 0, 45},   // hard
    {0, 0, 0},    // idle
};

// Headings tried at every look: every other direction step. Each is flown
// for a short while, then the copy hovers upright for the rest of the look
// ahead: a plan counts only if the rocket can still catch itself after it.
constexpr int heading_stride = 2;
constexpr int commit_frames = 10;
enum ThrustMode { thrust_off, thrust_on, thrust_hover, thrust_mode_count };

constexpr double crash_penalty = 1.0e6;
constexpr double danger_penalty = 400.0;
constexpr double ram_penalty = 4000.0;
constexpr double ram_margin = 24.0;
// A shot foreseen to meet the rocket, and the room allowed around it.
constexpr double shot_hit_penalty = 600.0;
constexpr int shot_room = 3;
constexpr int rocket_pixels = 20; // a rocket's box, as shots meet it
constexpr int shot_dodge_frames = 20;
// The most a rocket's speed changes in a frame (thrust and gravity), and the
// room between its centre and a shot that meets it.
constexpr double fastest_change = 1.2;
constexpr double shot_reach_room = 20.0;
constexpr double keep_plan_bonus = 6.0;
// Near the goal a fast rocket overshoots: speed costs there.
constexpr std::uint32_t near_goal_cost = 6 * nav_step;
constexpr double speed_cost_near_goal = 12.0;

// Fighting the other rocket: the distance kept, how far it looks for it.
constexpr int engage_range = 260;
constexpr double standoff = 140.0;
constexpr double landed_while_fighting = 200.0;
constexpr int shot_look_ahead = 45;

// The goal is rebuilt at most this often, and a pilot whose way to the goal
// has not shortened for two seconds looks for another way for a second.
constexpr int rebuild_frames = 10;
// A new field is settled this many cells a frame (a small playfield at
// once, the largest in about a second).
constexpr int nav_cells_a_frame = 2500;
constexpr int stuck_frames = 67;
constexpr int unstick_frames = 33;

struct Random {
    std::uint32_t state = 1;
    std::uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    int spread(int n) { return n > 0 ? below(2 * n + 1) - n : 0; }
};

struct Brain {
    PilotLevel level = pilot_player;
    NavField nav;
    Random random;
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
    PilotTrace trace;
};

Brain brains[2];

int centre_x(const Rocket& rocket) {
    return rocket.x + cell_pixels / 2;
}
int centre_y(const Rocket& rocket) {
    return rocket.y + cell_pixels / 2;
}

int turn_towards(int direction, int heading) {
    int clockwise = (heading - direction + direction_count) % direction_count;
    if (clockwise == 0) {
        return 0;
    }
    return clockwise <= direction_count / 2 ? input_right : input_left;
}

int steps_between(int direction, int heading) {
    int clockwise = (heading - direction + direction_count) % direction_count;
    return std::min(clockwise, direction_count - clockwise);
}

// The input a plan gives in a frame: turn toward its heading, and thrust by
// its mode. A landed rocket cannot turn; it lifts off first.
int plan_input(const Rocket& rocket, int heading, ThrustMode mode) {
    int input = turn_towards(rocket.direction, heading);
    int off = steps_between(rocket.direction, heading);
    bool thrust = false;
    if (mode == thrust_on) {
        thrust = off <= 4 || rocket.landed == rocket_landed;
    } else if (mode == thrust_hover) {
        // Against gravity while falling, whichever way it points but down.
        thrust = rocket.vy > 0.0 && steps_between(rocket.direction, direction_down) > 4;
        thrust = thrust || (rocket.landed == rocket_landed && heading != rocket.direction);
    }
    return thrust ? input | input_gas : input;
}

// The direction step nearest the way (dx, dy) on the screen, y downward.
int heading_along(double dx, double dy) {
    constexpr double step = 3.14159265358979323846 / 12.0; // 15 degrees
    int heading = static_cast<int>(std::lround(std::atan2(dx, -dy) / step));
    return (heading % direction_count + direction_count) % direction_count;
}

// Past the part of a plan it committed to, a rocket holds itself: going
// fast, it turns its tail into its course and brakes; slower, it hovers,
// upright on its way, nose on the plan's heading in a fight.
constexpr double brake_speed = 3.0;
int tail_input(const Rocket& rocket, int heading, bool engaging) {
    if (std::hypot(rocket.vx, rocket.vy) > brake_speed) {
        return plan_input(rocket, heading_along(-rocket.vx, -rocket.vy), thrust_on);
    }
    return plan_input(rocket, engaging ? heading : direction_up, thrust_hover);
}

bool line_of_sight(int x1, int y1, int x2, int y2) {
    int dx = x2 - x1;
    int dy = y2 - y1;
    int steps = std::max(std::abs(dx), std::abs(dy)) / 4 + 1;
    for (int i = 1; i < steps; ++i) {
        if (solid_at(x1 + dx * i / steps, y1 + dy * i / steps)) {
            return false;
        }
    }
    return true;
}

// A shot fired now meets the other rocket (as judged, with the error) before
// it meets rock or leaves sight.
bool shot_would_hit(const Rocket& shooter, const Rocket& target, int error_x, int error_y) {
    if (target.health <= 0 || shooter.ammunition <= 0) {
        return false;
    }
    Shot shot = shot_from(shooter);
    Rocket judged = target;
    judged.x += error_x;
    judged.y += error_y;
    for (int k = 0; k < shot_look_ahead; ++k) {
        fly_shot(shot);
        if (mask_not_clear(shot.x, shot.y) || mask_not_clear(shot.x + 1, shot.y + 1)) {
            return false;
        }
        if (judged.landed == rocket_flying) {
            judged.x += static_cast<int>(judged.vx);
            judged.y += static_cast<int>(judged.vy);
        }
        if (shot_inside(judged, shot.x, shot.y)) {
            return true;
        }
        if (shot_inside(shooter, shot.x, shot.y)) {
            return false;
        }
    }
    return false;
}

// The heading nearest the nose from which a shot would hit; -1 for none.
int find_aim_heading(const Brain& brain, const Rocket& me, const Rocket& target) {
    Rocket turned = me;
    for (int off = 0; off <= direction_count / 2; ++off) {
        for (int sign : {1, -1}) {
            int heading = (me.direction + sign * off + direction_count) % direction_count;
            turned.direction = heading;
            if (shot_would_hit(turned, target, brain.error_x, brain.error_y)) {
                return heading;
            }
            if (off == 0 || off == direction_count / 2) {
                break;
            }
        }
    }
    return -1;
}

bool dangerous(const Actor& actor) {
    if (actor.state < 0 || actor.state >= actor_state_count) {
        return false;
    }
    return actor_states[actor.state].behaviour != behaviour_none;
}

// Cells where creatures are now, with a cell around them.
void mark_danger(Brain& brain) {
    std::size_t cells = brain.nav.cost.size();
    if (brain.danger.size() != cells) {
        brain.danger.assign(cells, 0);
    }
    brain.look_stamp += 1;
    for (int i = 0; i < actor_count; ++i) {
        const Actor& actor = actors[i];
        if (!dangerous(actor)) {
            continue;
        }
        int c = (actor.x + cell_pixels / 2) / cell_pixels;
        int r = (actor.y + cell_pixels / 2) / cell_pixels;
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                int nc = c + dc;
                int nr = r + dr;
                if (nc >= 0 && nr >= 0 && nc < brain.nav.width && nr < brain.nav.height) {
                    brain.danger[static_cast<std::size_t>(nr) * brain.nav.width + nc] =
                        brain.look_stamp;
                }
            }
        }
    }
}

bool in_danger(const Brain& brain, const Rocket& rocket) {
    int c = centre_x(rocket) / cell_pixels;
    int r = centre_y(rocket) / cell_pixels;
    if (c < 0 || r < 0 || c >= brain.nav.width || r >= brain.nav.height) {
        return false;
    }
    return brain.danger[static_cast<std::size_t>(r) * brain.nav.width + c] == brain.look_stamp;
}

// The direction step nearest the line from (x1, y1) to (x2, y2).
int heading_to(int x1, int y1, int x2, int y2) {
    return heading_along(static_cast<double>(x2 - x1), static_cast<double>(y2 - y1));
}

double distance(int x1, int y1, int x2, int y2) {
    return std::hypot(static_cast<double>(x2 - x1), static_cast<double>(y2 - y1));
}

// The shots in the air flown ahead once a look, for every plan to meet: as
// far ahead as a shot can be dodged, and only where the rocket could be by
// then.
void foresee_shots(Brain& brain, const Rocket& me) {
    int frames = std::min(pilot_traits(brain.level).look_ahead_frames, shot_dodge_frames);
    double speed = std::hypot(me.vx, me.vy);
    brain.shots_x.clear();
    brain.shots_y.clear();
    brain.shots_from.assign(static_cast<std::size_t>(frames) + 1, 0);
    Shot flying[shot_slots];
    int count = 0;
    for (const Shot& shot : shots) {
        if (shot.y != 0) {
            flying[count++] = shot;
        }
    }
    for (int k = 0; k < frames; ++k) {
        brain.shots_from[static_cast<std::size_t>(k)] = static_cast<int>(brain.shots_x.size());
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            Shot& shot = flying[i];
            fly_shot(shot);
            if (mask_not_clear(shot.x, shot.y) || mask_not_clear(shot.x + 1, shot.y + 1)) {
                continue;
            }
            flying[kept++] = shot;
            double t = k + 1.0;
            double reach = speed * t + 0.5 * fastest_change * t * t + shot_reach_room;
            if (distance(shot.x, shot.y, centre_x(me), centre_y(me)) < reach) {
                brain.shots_x.push_back(shot.x);
                brain.shots_y.push_back(shot.y);
            }
        }
        count = kept;
    }
    brain.shots_from[static_cast<std::size_t>(frames)] = static_cast<int>(brain.shots_x.size());
}

// How many of the shots foreseen for frame k of the look ahead meet the
// copy, with a little room for the difference a frame's order makes.
int shots_meeting(const Brain& brain, const Rocket& copy, int k) {
    auto frame = static_cast<std::size_t>(k);
    if (frame + 1 >= brain.shots_from.size()) {
        return 0;
    }
    int met = 0;
    for (int i = brain.shots_from[frame]; i < brain.shots_from[frame + 1]; ++i) {
        auto at = static_cast<std::size_t>(i);
        int dx = brain.shots_x[at] - copy.x;
        int dy = brain.shots_y[at] - copy.y;
        if (dx >= -shot_room && dx < rocket_pixels + shot_room && dy >= -shot_room &&
            dy < rocket_pixels + shot_room) {
            met += 1;
        }
    }
    return met;
}

struct Goal {
    int column = 0;
    int row = 0;
    bool engage = false; // the goal is the other rocket itself
};

Goal base_goal(int base) {
    const BaseSite& site = base_sites[base];
    return Goal{site.x / cell_pixels, site.y / cell_pixels + 1, false};
}

// What to go for: the flags by the rules of the game, otherwise (and when
// the other rocket carries what is ours) the other rocket.
Goal choose_goal(int p) {
    const Rocket& me = rockets[p];
    const Rocket& other = rockets[1 - p];
    Goal chase{centre_x(other) / cell_pixels, centre_y(other) / cell_pixels, true};
    // With a flag on each side, near enough to fight and in sight: a flag is
    // no use to a rocket shot down on its way, so it fights first. (Around
    // the one middle flag the fight comes anyway.)
    bool close =
        other.health > 0 &&
        distance(centre_x(me), centre_y(me), centre_x(other), centre_y(other)) < engage_range &&
        line_of_sight(centre_x(me), centre_y(me), centre_x(other), centre_y(other));
    if (close && !me.carrying && game_kind_for(base_count) == game_two_base) {
        return chase;
    }
    switch (game_kind_for(base_count)) {
    case game_two_base:
        // A flag brought home scores whether or not ours is at home: the
        // other side's flag first, the carrier of ours only when near.
        return me.carrying ? base_goal(p) : base_goal(1 - p);
    case game_central_flag:
        if (me.carrying) {
            return base_goal(p);
        }
        return other.carrying && other.health > 0 ? chase : base_goal(2);
    case game_shooting:
        break;
    }
    return chase;
}

// How far a rocket needs to stop from this speed: it turns its tail into
// the way it goes, then brakes.
constexpr double turn_frames_to_brake = 6.0;
constexpr double braking = 0.6; // pixels a frame, each frame
constexpr double overrun_penalty = 1500.0;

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

struct Rollout {
    double score = 0.0;
    int count = 0;
    int x[max_trace_points] = {};
    int y[max_trace_points] = {};
};

// One copy flown ahead by a plan, scored: lower is better.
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
            penalty += crash_penalty * (traits.look_ahead_frames - k);
            crashed = true;
            break;
        }
        penalty += shot_hit_penalty * shots_meeting(brain, copy, k);
        if (in_danger(brain, copy)) {
            penalty += danger_penalty;
        }
        // The other rocket where it is, going on as it goes: a collision
        // throws both about, in the strict styles often into the rock. The
        // sides of the playfield meet.
        other_x += other_vx;
        other_y += other_vy;
        double across = std::fabs(copy.x - other_x);
        across = std::min(across, std::fabs(world_width - across));
        if (other.health > 0 && across < ram_margin && std::fabs(copy.y - other_y) < ram_margin) {
            penalty += ram_penalty;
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
        penalty += overrun_penalty * overrun(copy, speed);
    }
    if (engaging) {
        double gap = distance(centre_x(copy), centre_y(copy), centre_x(other), centre_y(other));
        // The nose toward a heading that hits, or else toward the other
        // rocket; a landed rocket cannot turn to aim.
        int aim = brain.aim_heading >= 0 ? brain.aim_heading
                                         : heading_to(centre_x(copy), centre_y(copy),
                                                      centre_x(other), centre_y(other));
        penalty += 0.5 * std::fabs(gap - standoff) + 8.0 * speed +
                   25.0 * steps_between(copy.direction, aim) +
                   (copy.landed == rocket_landed ? landed_while_fighting : 0.0);
        if (!crashed &&
            !line_of_sight(centre_x(copy), centre_y(copy), centre_x(other), centre_y(other))) {
            penalty += 300.0;
        }
    } else {
        // Passing through the goal counts (a flag is taken in passing), and
        // where the copy comes to rest a little.
        std::uint32_t cost = nav_cost_at(brain.nav, centre_x(copy), centre_y(copy));
        if (nearest == nav_unreachable || cost == nav_unreachable) {
            penalty += crash_penalty;
        } else {
            penalty += nearest + 0.25 * cost;
        }
        if (cost < near_goal_cost) {
            penalty += speed_cost_near_goal * speed;
        }
    }
    out.score = penalty;
}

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
                trial.score -= keep_plan_bonus;
            }
            if (unsticking && trial.score < crash_penalty) {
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

const PilotTraits& pilot_traits(PilotLevel level) {
    int index = static_cast<int>(level);
    return traits_by_level[index >= 0 && index < pilot_level_count ? index : 0];
}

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
