#include "pilot/novice_pilot.h"

#include "core/control_bits.h"
#include "pilot/situation.h"
#include "pilot/steering.h"
#include "playfield/rocket.h"
#include "rocket/direction_tables.h"

#include <cmath>

namespace {
constexpr int decision_frames = 4; // 120 ms
// Farther than this from the other rocket, a newcomer heads for it.
constexpr double far_away = 200.0;
// Heading for a rocket far away, a newcomer lets go of thrust at this
// speed (pixels a frame): faster, the rock comes too quickly to turn away.
constexpr double cruising_speed = 3.0;
// Sinking faster than this, a newcomer thrusts whatever the distance.
constexpr double falling = 1.0;
// The nose within this many direction steps of the other rocket: fire.
constexpr int lined_up_steps = 1;
// Thrust pushes along the nose: a newcomer waits until the nose is about
// where it wants before thrusting, or it only pushes itself off course. A
// landed rocket cannot turn, so there it thrusts to lift off first.
constexpr int thrust_within_steps = 2;
// Thrusting toward a rocket far away, a newcomer keeps the nose at most
// this many steps off upright (60 degrees), so the thrust also holds the
// rocket up: flown level, it sinks onto the rock nose first.
constexpr int cruising_tilt = 4;

// The heading toward a rocket far away, tilted no further than
// cruising_tilt from upright.
int cruising_heading(int toward) {
    if (steps_between(toward, direction_up) <= cruising_tilt) {
        return toward;
    }
    return toward < direction_down ? direction_up + cruising_tilt : direction_count - cruising_tilt;
}
} // namespace

int novice_input(NovicePilot& novice, int player) {
    const Rocket& me = rockets[player];
    if (novice.frames_to_next_decision > 0) {
        novice.frames_to_next_decision -= 1;
    } else {
        novice.frames_to_next_decision = decision_frames - 1;
        const Rocket& other = rockets[1 - player];
        int mx = centre_x(me);
        int my = centre_y(me);
        int ox = centre_x(other);
        int oy = centre_y(other);
        int toward = heading_to(mx, my, ox, oy);
        // Falling, a rocket is caught with the nose up: thrust holds it, and
        // a floor it reaches takes it in the strict style too.
        bool is_falling = me.vy > falling;
        // Behind rock the other rocket is out of sight and out of mind: the
        // newcomer only holds itself up and waits for it to show.
        bool heads_for_it = distance(mx, my, ox, oy) > far_away && line_of_sight(mx, my, ox, oy);
        novice.heading = is_falling     ? direction_up
                         : heads_for_it ? cruising_heading(toward)
                                        : toward;
        int keys = 0;
        bool thrust_wanted =
            is_falling || (heads_for_it && std::hypot(me.vx, me.vy) < cruising_speed);
        bool nose_round = steps_between(me.direction, novice.heading) <= thrust_within_steps;
        if (thrust_wanted && (nose_round || me.landed == rocket_landed)) {
            keys |= input_gas;
        }
        if (other.health > 0 && steps_between(me.direction, toward) <= lined_up_steps) {
            keys |= input_fire;
        }
        novice.held_keys = keys;
    }
    return turn_towards(me.direction, novice.heading) | novice.held_keys;
}
