/*
 * Runs a hopper each frame. When its timer is zero it falls if unsupported, or, only when in the
 * choosing state, randomly sits, jumps or looks. On any frame it throws back each rocket within
 * reach.
 */
#include "actors/creature_senses.h"
#include "actors/creature_states.h"
#include "actors/creatures.h"
#include "core/random.h"
#include "playfield/playfield_state.h"
#include "playfield/rocket.h"

#include <cmath>

namespace {
constexpr int reach = 22;

bool standing(const Actor& hopper) {
    // Both feet must be on solid pixels, 2 and 16 pixels in and 20 below its y; one foot over a
    // gap counts as nothing underneath.
    return mask_set(hopper.x + 2, hopper.y + 20) && mask_set(hopper.x + 16, hopper.y + 20);
}

bool ceiling_close(const Actor& hopper) {
    return mask_set(hopper.x + 2, hopper.y - 12) && mask_set(hopper.x + 16, hopper.y - 12);
}

// Falling two pixels a frame with nothing underneath; on the ground it only
// decides anything at the end of a sit.
void hop(Actor& hopper) {
    if (!standing(hopper)) {
        hopper.state = state_hopper_falling;
        hopper.y += 2;
        return;
    }
    if (hopper.state != state_hopper_choosing) {
        return;
    }
    // Draws 0 to 4: 0 sits, 1 jumps 16 pixels unless the ceiling is close, 2 looks, and 3 or 4
    // leave the state as it is.
    switch (zorbo_rand() % 5) {
    case 0:
        hopper.state = state_hopper_sitting;
        break;
    case 1:
        if (!ceiling_close(hopper)) {
            hopper.state = state_hopper_jumping;
            hopper.y -= 16;
        }
        break;
    case 2:
        hopper.state = state_hopper_looking;
        break;
    default:
        break;
    }
}
} // namespace

void hopper_behaviour(Actor& hopper) {
    if (hopper.timer == 0) {
        hop(hopper);
    }
    for (Rocket& rocket : rockets) {
        if (within_reach(rocket, hopper, reach)) {
            creature_splash();
            // Horizontal speed is reversed and doubled; vertical speed always turns upward and 2
            // faster, e.g. vy 3 or -3 becomes -5.
            rocket.vx *= -2;
            rocket.vy = -std::abs(rocket.vy) - 2;
        }
    }
}
