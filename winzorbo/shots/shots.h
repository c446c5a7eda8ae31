#pragma once

struct Rocket;

// A 2x2 shot; a slot is active while its y is not 0.
struct Shot {
    int x = 0;
    int y = 0;
    double vx = 0.0;
    double vy = 0.0;
};

constexpr int shot_slots = 64;

// One ring for both players. The cursor is never reset: each new shot goes
// into the slot after it and overwrites whatever flies there.
extern Shot shots[shot_slots];
extern int shot_cursor;
// The channel of the last shot-hit sound, stopped before the next one.
extern int hit_channel;

void clear_shots();

// The shot a rocket fires now, and one frame of a shot's flight (gravity,
// water, goo); the pilot aims with the same two.
Shot shot_from(const Rocket& rocket);
void fly_shot(Shot& shot);

// A shot at (x, y) is inside the rocket's 20x20 box.
bool shot_inside(const Rocket& rocket, int x, int y);

// The rocket's core (four points inside its box) touches rock.
bool core_in_rock(const Rocket& rocket);

// Fire bit held and ammunition left: one shot along the nose.
void fire_shot(Rocket& rocket);

// Flight, medium, removal on scenery and hits on either rocket.
void update_shots();

// The rocket's core touches scenery in a style where that is a crash.
bool crashes_into_rock(const Rocket& rocket);

// A rocket whose core touches scenery is destroyed (not in the bouncy
// style); player 0 or 1 for the sound's side. Counted in the rocket's
// crashes. True when it crashed.
bool crash_test(Rocket& rocket, int player);

// Rockets overlapping each other hurt each other and bounce apart.
void rocket_collision(Rocket& first, Rocket& second);

void count_down_carry(Rocket& rocket);
