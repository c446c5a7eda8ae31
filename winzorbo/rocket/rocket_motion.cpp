#include "rocket/rocket_motion.h"

#include "playfield/playfield_state.h"
#include "playfield/rocket.h"
#include "rocket/direction_tables.h"
#include "sound/game_sounds.h"

namespace {
// Pixels a frame, and a frame's change of them.
constexpr double gravity = 0.2;
constexpr double fastest_fall = 16.0;
constexpr double fastest_rise = -10.0;
constexpr double air_drag = 0.98; // on the sideways speed, in every medium
constexpr double fastest_sideways = 10.0;
// A leftward drift slower than slow_drift gets this push rightward each
// frame.
constexpr double slow_drift = 1.0;
constexpr double drift_push = 0.2;
// Water lifts a rocket that is not falling fast into it; faster than
// entry_speed, the surface brakes the fall by entry_brake, and a splash is
// heard above splash_speed. Out of the water, a rising rocket keeps a third
// of its speed.
constexpr double water_lift = 0.18;
constexpr double fastest_water_rise = -12.0;
constexpr double water_entry_speed = 2.0;
constexpr double water_entry_brake = 0.9090909090909091; // 1 / 1.1
constexpr double splash_speed = 4.0;
constexpr double water_drag = 0.96;
constexpr double leaving_water = 1.0 / 3.0;
// Goo holds a rocket to a slow crawl either way and soaks up sideways speed.
constexpr double goo_speed = 2.0;
constexpr double goo_lift = 0.18;
constexpr double goo_drag = 0.8;
// Thrust pushes along the nose, weaker sideways; the flame sprites' offset.
constexpr double thrust_sideways = 0.8;
constexpr int flame_lit = 24;
// The cell whose medium moves the rocket: under its centre, near its top.
constexpr int medium_probe_x = 10;
constexpr int medium_probe_y = 4;
// Leaving a side, a rocket comes back this far inside the other.
constexpr int wrap_left_edge = 10;
constexpr int wrap_right_margin = 12;
constexpr int wrap_to_right = 40;
constexpr int wrap_to_left = 20;
constexpr int pan_left = 0;
constexpr int pan_right = 255;

// Positions move by the velocity truncated toward zero.
int moved(int position, double velocity) {
    return static_cast<int>(position + velocity);
}

std::int32_t medium_under(const Rocket& rocket) {
    return cell_kind_at(rocket.x + medium_probe_x, rocket.y + medium_probe_y);
}

void water_step(Rocket& rocket) {
    if (rocket.vy <= water_entry_speed) {
        rocket.vy -= water_lift;
        if (rocket.vy < fastest_water_rise) {
            rocket.vy = fastest_water_rise;
        }
    } else {
        // Entering fast: the surface brakes the fall.
        rocket.vy *= water_entry_brake;
        if (rocket.in_water == 0) {
            rocket.in_water = 1;
            if (rocket.vy > splash_speed) {
                play_game_sound(sound_splash);
            }
        }
    }
    rocket.vx *= water_drag;
}

void goo_step(Rocket& rocket) {
    if (rocket.vy > goo_speed) {
        rocket.vy = goo_speed;
    } else if (rocket.vy > 0.0) {
        rocket.vy -= goo_lift;
        if (rocket.vy < 0.0) {
            rocket.vy = 0.0;
        }
    } else if (rocket.vy < -goo_speed) {
        rocket.vy = -goo_speed;
    }
    rocket.vx *= goo_drag;
}

void air_step(Rocket& rocket) {
    if (rocket.in_water != 0) {
        rocket.in_water = 0;
        rocket.vy *= leaving_water;
    }
    rocket.vy += gravity;
    if (rocket.vy > fastest_fall) {
        rocket.vy = fastest_fall;
    } else if (rocket.vy < fastest_rise) {
        rocket.vy = fastest_rise;
    }
}
} // namespace

void reset_rocket(Rocket& rocket, bool full) {
    rocket.x = rocket.start_x;
    rocket.y = rocket.start_y;
    rocket.vx = 0.0;
    rocket.vy = 0.0;
    rocket.direction = medium_under(rocket) == cell_water ? direction_down : direction_up;
    rocket.health = full_health;
    rocket.landed = rocket_flying;
    rocket.in_water = 0;
    rocket.carrying = 0;
    rocket.carry_cooldown = 0;
    rocket.flame = 0;
    if (full) {
        rocket.ammunition = full_ammunition;
    }
}

void move_rocket(Rocket& rocket) {
    std::int32_t kind = medium_under(rocket);
    bool liquid = kind == cell_water || kind == cell_goo;
    if (kind == cell_water && rocket.landed == rocket_flying) {
        water_step(rocket);
    } else if (kind == cell_goo && rocket.landed == rocket_flying) {
        goo_step(rocket);
    } else if (!liquid) {
        air_step(rocket);
    }
    rocket.vx *= air_drag;
    // A slow leftward drift is always pushed past zero.
    if (rocket.vx > -slow_drift && rocket.vx < 0.0) {
        rocket.vx += drift_push;
    } else if (rocket.vx > fastest_sideways) {
        rocket.vx = fastest_sideways;
    } else if (rocket.vx < -fastest_sideways) {
        rocket.vx = -fastest_sideways;
    }
    rocket.y = moved(rocket.y, rocket.vy);
    rocket.x = moved(rocket.x, rocket.vx);
}

void rotate_rocket(Rocket& rocket) {
    if (rocket.landed == rocket_landed) {
        return;
    }
    if (rocket.input & input_left) {
        rocket.direction =
            rocket.direction == direction_up ? direction_count - 1 : rocket.direction - 1;
    } else if (rocket.input & input_right) {
        rocket.direction =
            rocket.direction == direction_count - 1 ? direction_up : rocket.direction + 1;
    }
}

void thrust_rocket(Rocket& rocket) {
    if (rocket.input & input_gas) {
        rocket.flame = flame_lit;
        rocket.vy += direction_cos[rocket.direction];
        rocket.vx += thrust_sideways * direction_sin[rocket.direction];
    } else {
        rocket.flame = 0;
    }
}

void wrap_rocket(Rocket& rocket) {
    int right_edge = cell_pixels * playfield_width;
    if (rocket.x < wrap_left_edge) {
        rocket.x = right_edge - wrap_to_right;
        play_game_sound(sound_wrap, pan_left);
    } else if (rocket.x > right_edge - wrap_right_margin) {
        rocket.x = wrap_to_left;
        play_game_sound(sound_wrap, pan_right);
    }
}
