/*
 * Moves the shots of both players in one shared ring and applies the rules for rockets touching
 * each other or the rock. fire_shot advances shot_cursor and writes shot_from's shot into that
 * slot. update_shots flies each active shot with fly_shot, drops it when it touches scenery, and
 * applies a hit to the first rocket whose box it enters. The crash test, the rocket-on-rocket
 * collision and the carry cooldown act on the rockets passed in. Every change to a rocket's
 * health, ammunition or carrying raises rocket_status_changed.
 */
#include "shots/shots.h"

#include "core/game_style.h"
#include "playfield/playfield_state.h"
#include "playfield/rocket.h"
#include "playfield/solid_mask_probe.h"
#include "rocket/direction_tables.h"
#include "sound/game_sounds.h"
#include "sound/sound_layer.h"

#include <cmath>
#include <cstdlib>

Shot shots[shot_slots];
int shot_cursor = 0;
int hit_channel = -1;

namespace {
// Rounds toward zero.
int truncated(double value) {
    return static_cast<int>(value);
}

void hit(Rocket& rocket, int pan) {
    // Stopping the previous hit sound first leaves only the latest one on hit_channel.
    sound_stop(hit_channel);
    hit_channel = play_game_sound(sound_hit);
    rocket.health -= 5;
    // A hit also costs the rocket any flag it carries, with a sound panned to its player's side.
    if (rocket.carrying) {
        rocket.carrying = 0;
        play_game_sound(sound_flag_lost, pan);
    }
}

} // namespace

bool shot_inside(const Rocket& rocket, int x, int y) {
    int dx = x - rocket.x;
    int dy = y - rocket.y;
    // The box is half-open: from rocket.x 100, x 119 is inside and 120 is outside.
    return dx >= 0 && dx < 20 && dy >= 0 && dy < 20;
}

void fly_shot(Shot& shot) {
    // The position is truncated each frame: x 10 with vx 0.9 stays at 10, and with vx -0.5 it
    // moves to 9.
    shot.x = truncated(shot.x + shot.vx);
    shot.y = truncated(shot.y + shot.vy);
    // The medium is sampled at the shot's new position.
    std::int32_t kind = cell_kind_at(shot.x, shot.y);
    if (kind == cell_water) {
        // In water the vy change is +0.1 - 0.06 = +0.04 per frame, so gravity is weaker there.
        shot.vy -= 0.06;
    }
    if (kind == cell_goo) {
        // Goo clamps both speeds to ±2 and adds no gravity.
        shot.vy = std::fmax(-2.0, std::fmin(2.0, shot.vy));
        shot.vx = std::fmax(-2.0, std::fmin(2.0, shot.vx));
    } else {
        shot.vy += 0.1;
    }
}

void clear_shots() {
    for (Shot& shot : shots) {
        // Only y is reset, since a y of 0 is what marks a slot as inactive.
        shot.y = 0;
    }
}

void fire_shot(Rocket& rocket) {
    if (!(rocket.input & input_fire) || rocket.ammunition <= 0) {
        return;
    }
    rocket.ammunition -= 1;
    rocket_status_changed = true;
    // The cursor moves before the write, so slot 63 is followed by slot 0 and the newest shot
    // replaces the oldest.
    shot_cursor = shot_cursor >= shot_slots - 1 ? 0 : shot_cursor + 1;
    shots[shot_cursor] = shot_from(rocket);
}

Shot shot_from(const Rocket& rocket) {
    Shot shot;
    double s = direction_sin[rocket.direction];
    double c = direction_cos[rocket.direction];
    // The shot starts 22 pixels along the nose from the rocket's centre, at 9 pixels into its box.
    shot.x = truncated(rocket.x + 9 + 22 * s);
    shot.y = truncated(rocket.y + 9 + 22 * c);
    // The shot leaves at speed 6 and adds the rocket's own velocity.
    shot.vy = 6 * c + rocket.vy;
    shot.vx = 6 * s + rocket.vx;
    return shot;
}

void update_shots() {
    for (Shot& shot : shots) {
        if (shot.y == 0) {
            continue;
        }
        fly_shot(shot);
        // Two diagonal points are tested, so either corner of the 2x2 shot stops it.
        if (mask_not_clear(shot.x, shot.y) || mask_not_clear(shot.x + 1, shot.y + 1)) {
            shot.y = 0;
        } else if (shot_inside(rockets[0], shot.x, shot.y)) {
            hit(rockets[0], 0);
            shot.y = 0;
            rocket_status_changed = true;
        } else if (shot_inside(rockets[1], shot.x, shot.y)) {
            hit(rockets[1], 255);
            shot.y = 0;
            rocket_status_changed = true;
        }
    }
}

bool core_in_rock(const Rocket& rocket) {
    int x = rocket.x;
    int y = rocket.y;
    // The four points lie 6 and 12 pixels into the 20x20 box, so a grazing edge does not count.
    return solid_at(x + 6, y + 6) || solid_at(x + 6, y + 12) || solid_at(x + 12, y + 6) ||
           solid_at(x + 12, y + 12);
}

bool crashes_into_rock(const Rocket& rocket) {
    return game_style != style_bouncy && core_in_rock(rocket);
}

bool crash_test(Rocket& rocket, int player) {
    if (!crashes_into_rock(rocket)) {
        return false;
    }
    // The crash sound is panned by player: 0 to the left side, 1 to 255.
    rocket.health = -1;
    rocket.crashes += 1;
    play_game_sound(sound_crash, player * 255);
    rocket_status_changed = true;
    return true;
}

void rocket_collision(Rocket& first, Rocket& second) {
    // The rockets touch only when both distances are under 19.
    if (std::abs(first.x - second.x) >= 19 || std::abs(first.y - second.y) >= 19) {
        return;
    }
    play_game_sound(sound_hit, 0);
    first.health -= 20;
    second.health -= 20;
    double vx1 = first.vx;
    double vy1 = first.vy;
    double vx2 = second.vx;
    double vy2 = second.vy;
    // A total speed of 8 or more is a hard impact. For example, vx1 3, vy1 0, vx2 -3 and vy2 2 add
    // up to 8; with both rockets flying, first becomes (-6, 4) and second becomes (6, 0).
    if (std::fabs(vy1) + std::fabs(vx1) + std::fabs(vy2) + std::fabs(vx2) >= 8.0) {
        // A rocket that is not flying stays put, and only the other one bounces back, reversed and
        // with 1.5 times its vertical speed.
        if (first.landed != rocket_flying) {
            second.vx = -vx2;
            second.vy = vy2 * -1.5;
        } else if (second.landed != rocket_flying) {
            first.vx = -vx1;
            first.vy = vy1 * -1.5;
        } else {
            first.vx = 2 * vx2;
            second.vx = 2 * vx1;
            first.vy = 2 * vy2;
            second.vy = 2 * vy1;
        }
    } else if (first.y < second.y) {
        first.vy = -4.0;
        first.vx = 2 * vx2;
        if (second.landed == rocket_flying) {
            second.vy = 2.0;
            second.vx = 2 * vx1;
        }
    } else if (second.y < first.y) {
        second.vy = -4.0;
        second.vx = 2 * vx1;
        if (first.landed == rocket_flying) {
            first.vy = 2.0;
            first.vx = 2 * vx2;
        }
    } else if (first.x > second.x) {
        first.vx = 4.0;
        second.vx = -4.0;
    } else {
        first.vx = -4.0;
        second.vx = 4.0;
    }
    // The hit sounds once at each side, at pan 0 above and at 255 here.
    play_game_sound(sound_hit, 255);
    rocket_status_changed = true;
}

void count_down_carry(Rocket& rocket) {
    // Counts down to zero and stops there.
    if (rocket.carry_cooldown != 0) {
        rocket.carry_cooldown -= 1;
    }
}
