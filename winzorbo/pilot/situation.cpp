#include "pilot/situation.h"

#include "actors/actor_states.h"
#include "pilot/pilot_brain.h"
#include "pilot/pilot_tuning.h"
#include "playfield/game_kind.h"
#include "playfield/solid_mask_probe.h"
#include "shots/shots.h"

#include <algorithm>
#include <cstdlib>

namespace {
// How far ahead a shot is flown to see whether it hits.
constexpr int shot_look_ahead = 45;
// A shot foreseen to meet the rocket, and the room allowed around it.
constexpr int shot_room = 3;
constexpr int rocket_pixels = 20; // a rocket's box, as shots meet it
constexpr int shot_dodge_frames = 20;
// The most a rocket's speed changes in a frame (thrust and gravity), and the
// room between its centre and a shot that meets it.
constexpr double fastest_change = 1.2;
constexpr double shot_reach_room = 20.0;
// Line of sight is probed every this many pixels.
constexpr int sight_step = 4;

bool dangerous(const Actor& actor) {
    if (actor.state < 0 || actor.state >= actor_state_count) {
        return false;
    }
    return actor_states[actor.state].behaviour != behaviour_none;
}

Goal base_goal(int base) {
    const BaseSite& site = base_sites[base];
    return Goal{site.x / cell_pixels, site.y / cell_pixels + 1, false};
}

} // namespace

bool line_of_sight(int x1, int y1, int x2, int y2) {
    int dx = x2 - x1;
    int dy = y2 - y1;
    int steps = std::max(std::abs(dx), std::abs(dy)) / sight_step + 1;
    for (int i = 1; i < steps; ++i) {
        if (solid_at(x1 + dx * i / steps, y1 + dy * i / steps)) {
            return false;
        }
    }
    return true;
}

bool shot_would_hit(const Rocket& shooter, const Rocket& target, int error_x, int error_y) {
    if (target.health <= 0 || shooter.ammunition <= 0) {
        return false;
    }
    Shot shot = shot_from(shooter);
    Rocket judged = target;
    judged.x += error_x;
    judged.y += error_y;
    // The shot first flies in the frame it leaves, when both rockets have
    // made this frame's move already; the other rocket moves on from the
    // next.
    for (int k = 0; k < shot_look_ahead; ++k) {
        fly_shot(shot);
        if (mask_not_clear(shot.x, shot.y) || mask_not_clear(shot.x + 1, shot.y + 1)) {
            return false;
        }
        if (shot_inside(judged, shot.x, shot.y)) {
            return true;
        }
        if (shot_inside(shooter, shot.x, shot.y)) {
            return false;
        }
        if (judged.landed == rocket_flying) {
            judged.x += static_cast<int>(judged.vx);
            judged.y += static_cast<int>(judged.vy);
        }
    }
    return false;
}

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

Goal choose_goal(int p, bool other_threatens, bool fights_for_flags) {
    const Rocket& me = rockets[p];
    const Rocket& other = rockets[1 - p];
    Goal chase{centre_x(other) / cell_pixels, centre_y(other) / cell_pixels, true};
    // With a flag on each side, near enough to fight and in sight: a flag is
    // no use to a rocket shot down on its way, so it fights first. (Around
    // the one middle flag the fight comes anyway.) A rocket that does not
    // shoot is no danger on the way: fought first, it would only be shot
    // down and put back beside its base, again and again, while the flag
    // stays there. A level that does not fight for flags races for them,
    // and shoots only in passing. A carrier of ours is worth a fight
    // whether it shoots or not, and even with its flag in hand: one hit and
    // ours is back on its base, where a race home would only have traded a
    // point for a point.
    bool close =
        ((other_threatens && fights_for_flags) || other.carrying) && other.health > 0 &&
        distance(centre_x(me), centre_y(me), centre_x(other), centre_y(other)) < engage_range &&
        line_of_sight(centre_x(me), centre_y(me), centre_x(other), centre_y(other));
    if (close && (!me.carrying || other.carrying) && game_kind_for(base_count) == game_two_base) {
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
