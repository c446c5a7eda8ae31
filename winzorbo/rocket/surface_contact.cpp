/*
 * Decides what the scenery does to a rocket after it moves. apply_cell_effects reads the cell
 * under the rocket's centre: a bumper kicks it and a conveyor carries an upright rocket. Elsewhere
 * the game style picks bouncy_contact, which reflects speed off the solid mask, or strict_contact,
 * which lands, leans or frees the rocket by its nose. Both probe mask pixels around the rocket's
 * 20-pixel box and push it out one pixel per step.
 */
#include "rocket/surface_contact.h"

#include "actors/actor_states.h"
#include "core/game_style.h"
#include "playfield/playfield_state.h"
#include "playfield/rocket.h"
#include "playfield/solid_mask_probe.h"
#include "rocket/direction_tables.h"
#include "sound/game_sounds.h"

#include <cmath>

namespace {
// Caps every push-out loop, so a rocket deep in rock moves at most 18 pixels.
constexpr int push_out_limit = 18;

struct Kick {
    int vx, vy; // 0: left as it is
    int dx, dy; // position = 20 * cell + d; 0: left as it is
};

// Bumper kinds 102..109 in order.
constexpr Kick kicks[8] = {
    {4, 0, 19, 0},  {-4, 0, -19, 0},  {0, -4, 0, -19},  {0, 4, 0, 19},
    {4, 4, 19, 19}, {-4, 4, -19, 19}, {4, -4, 19, -19}, {-4, -4, -19, -19},
};

// The kick comes from kicks, indexed by the bumper's offset 0..7. Bumper 4 in column 3, row 2 sets
// vx and vy to 4 and puts the rocket at 79, 59. A negative or out-of-range actor skips the
// animation.
void kick(Rocket& rocket, int bumper, int column, int row, int actor) {
    const Kick& k = kicks[bumper];
    if (k.vx != 0) {
        rocket.vx = k.vx;
        rocket.x = cell_pixels * column + k.dx;
    }
    if (k.vy != 0) {
        rocket.vy = k.vy;
        rocket.y = cell_pixels * row + k.dy;
    }
    if (actor >= 0 && actor < actor_count) {
        ActorStateId state = bumper_kicking_state(bumper);
        actors[actor].state = state;
        actors[actor].timer = actor_states[state].duration;
    }
}

// Carries the rocket 4 pixels a frame. On first contact y becomes 20 * row - 10, which puts the
// rocket's centre on the cell's top edge.
void ride_conveyor(Rocket& rocket, int direction, int row) {
    rocket.vy = 0.0;
    rocket.direction = direction_up;
    rocket.x += 4 * direction;
    if (rocket.landed == rocket_flying) {
        rocket.y = cell_pixels * row - 10;
        play_game_sound(sound_landing);
        rocket.landed = rocket_landed;
        rocket.vx = 0.0;
    }
}

bool both_solid(int x1, int y1, int x2, int y2) {
    return solid_at(x1, y1) && solid_at(x2, y2);
}

bool either_solid(int x1, int y1, int x2, int y2) {
    return solid_at(x1, y1) || solid_at(x2, y2);
}

// Pixels outside the mask count as not clear, so push-out keeps stepping there.
bool both_not_clear(int x1, int y1, int x2, int y2) {
    return mask_not_clear(x1, y1) && mask_not_clear(x2, y2);
}

void land(Rocket& rocket) {
    play_game_sound(sound_landing);
    rocket.landed = rocket_landed;
}

} // namespace

void bouncy_contact(Rocket& rocket) {
    rocket.landed = rocket_flying;
    int& x = rocket.x;
    int& y = rocket.y;
    if (either_solid(x + 2, y + 19, x + 16, y + 19)) {
        // A floor hit reverses the fall and makes it one smaller: vy 5 becomes -4.
        rocket.vy = 1.0 - std::fabs(rocket.vy);
        y += 1;
        for (int i = 0; i < push_out_limit && both_not_clear(x + 2, y + 19, x + 16, y + 19); ++i) {
            y -= 1;
        }
    } else if (rocket.vy > 4.0) {
        // Falling faster than 4, the rocket looks for the floor half its fall ahead: at vy 9 it
        // looks 4 pixels below its bottom row.
        int ahead = y + 19 + static_cast<int>(rocket.vy) / 2;
        if (either_solid(x + 2, ahead, x + 16, ahead)) {
            rocket.vy = 1.0 - std::fabs(rocket.vy);
        }
    } else if (either_solid(x + 2, y, x + 16, y)) {
        rocket.vy = std::fabs(rocket.vy);
        for (int i = 0; i < push_out_limit && both_not_clear(x + 2, y, x + 16, y); ++i) {
            y += 1;
        }
    }

    if (either_solid(x, y + 2, x, y + 16)) {
        rocket.vx = std::fabs(rocket.vx);
        x -= 1;
        for (int i = 0; i < push_out_limit && both_not_clear(x, y + 2, x, y + 16); ++i) {
            x += 1;
        }
    } else if (either_solid(x + 19, y + 2, x + 19, y + 16)) {
        rocket.vx = -std::fabs(rocket.vx);
        x += 1;
        for (int i = 0; i < push_out_limit && both_not_clear(x + 19, y + 2, x + 19, y + 16); ++i) {
            x -= 1;
        }
    }
}

// Floor, ceiling and the two walls are tried in that order, one pixel outside the box. Only the
// first that is solid at both probe points with a fitting nose acts, and only a flying rocket is
// pushed out and lands.
void strict_contact(Rocket& rocket, bool lenient) {
    int& x = rocket.x;
    int& y = rocket.y;
    int d = rocket.direction;
    auto square_to = [&](int facing) {
        // Without lenient, a wall on the rocket's left needs a nose in 3..9, which is
        // direction_right three steps either way.
        return lenient || direction_between(d, facing - landing_tilt, facing + landing_tilt);
    };

    if ((lenient || nearly_upright(d)) && both_solid(x + 2, y + 20, x + 16, y + 20)) {
        rocket.direction = direction_up;
        rocket.vx = 0.0;
        rocket.vy = 0.0;
        if (rocket.landed == rocket_flying) {
            y += 1;
            for (int i = 0; i < push_out_limit && both_not_clear(x + 2, y + 19, x + 16, y + 19);
                 ++i) {
                y -= 1;
            }
            land(rocket);
        }
    } else if (square_to(direction_down) && both_solid(x + 2, y - 1, x + 16, y - 1)) {
        rocket.direction = direction_down;
        rocket.vx = 0.0;
        if (rocket.landed == rocket_flying) {
            for (int i = 0; i < push_out_limit && both_not_clear(x + 2, y, x + 16, y); ++i) {
                y += 1;
            }
            land(rocket);
            rocket.vy = 0.0;
        }
    } else if (square_to(direction_right) && both_solid(x - 1, y + 2, x - 1, y + 16)) {
        rocket.direction = direction_right;
        if (rocket.landed == rocket_flying) {
            x -= 1;
            for (int i = 0; i < push_out_limit && both_not_clear(x, y + 2, x, y + 16); ++i) {
                x += 1;
            }
            land(rocket);
            rocket.vx = 0.0;
            rocket.vy = 0.0;
        } else {
            // A rocket that landed here earlier leans instead, and rotate_rocket lets a leaning
            // rocket turn.
            rocket.landed = rocket_leaning;
        }
    } else if (square_to(direction_left) && both_solid(x + 20, y + 2, x + 20, y + 16)) {
        rocket.direction = direction_left;
        if (rocket.landed == rocket_flying) {
            x += 1;
            for (int i = 0; i < push_out_limit && both_not_clear(x + 19, y + 2, x + 19, y + 16);
                 ++i) {
                x -= 1;
            }
            land(rocket);
            rocket.vx = 0.0;
            rocket.vy = 0.0;
        } else {
            rocket.landed = rocket_leaning;
        }
    } else {
        rocket.landed = rocket_flying;
    }
}

void apply_cell_effects(Rocket& rocket, bool touch_actors) {
    int column = (rocket.x + 10) / cell_pixels;
    int row = (rocket.y + 10) / cell_pixels;
    Cell cell = cell_at(rocket.x + 10, rocket.y + 10);
    // Kinds 102..109 are bumpers; bases start at 110.
    if (cell.kind >= cell_bumper && cell.kind < cell_bumper + 8) {
        kick(rocket, cell.kind - cell_bumper, column, row, touch_actors ? cell.bumper_actor : -1);
        return;
    }
    // A conveyor carries only a nearly upright rocket; any other meets the contact rules.
    if (cell.kind == cell_conveyor && nearly_upright(rocket.direction)) {
        ride_conveyor(rocket, cell.conveyor_direction, row);
        return;
    }
    if (game_style == style_bouncy) {
        bouncy_contact(rocket);
    } else {
        strict_contact(rocket, game_style == style_lenient);
    }
}
