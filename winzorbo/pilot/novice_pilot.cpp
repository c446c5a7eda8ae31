#include "pilot/novice_pilot.h"

#include "core/control_bits.h"
#include "pilot/situation.h"
#include "pilot/steering.h"
#include "playfield/rocket.h"

namespace {
constexpr int decision_frames = 4; // 120 ms
// Farther than this from the other rocket, a newcomer heads for it.
constexpr double far_away = 200.0;
// Sinking faster than this, a newcomer thrusts whatever the distance.
constexpr double falling = 1.0;
// The nose within this many direction steps of the other rocket: fire.
constexpr int lined_up_steps = 1;
} // namespace

int novice_input(NovicePilot& novice, int player) {
    if (novice.frames_to_next_decision > 0) {
        novice.frames_to_next_decision -= 1;
        return novice.held_input;
    }
    novice.frames_to_next_decision = decision_frames - 1;
    const Rocket& me = rockets[player];
    const Rocket& other = rockets[1 - player];
    int mx = centre_x(me);
    int my = centre_y(me);
    int ox = centre_x(other);
    int oy = centre_y(other);
    int toward = heading_to(mx, my, ox, oy);
    int input = turn_towards(me.direction, toward);
    if (distance(mx, my, ox, oy) > far_away || me.vy > falling) {
        input |= input_gas;
    }
    if (other.health > 0 && steps_between(me.direction, toward) <= lined_up_steps) {
        input |= input_fire;
    }
    novice.held_input = input;
    return input;
}
