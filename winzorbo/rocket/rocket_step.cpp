/*
 * Sequences a rocket's frame: steering with the match's steps between the rocket's own, and
 * settling as movement followed by cell effects.
 */
#include "rocket/rocket_step.h"

#include "rocket/rocket_motion.h"
#include "rocket/surface_contact.h"

bool steer_rocket(Rocket& rocket, RocketFrameSteps& steps) {
    rotate_rocket(rocket);
    steps.fire(rocket);
    thrust_rocket(rocket);
    steps.place_flags(rocket);
    bool crashed = steps.crash_test(rocket);
    // The wrap still runs when the crash test reported a crash.
    wrap_rocket(rocket);
    return !crashed;
}

void settle_rocket(Rocket& rocket, bool touch_actors) {
    move_rocket(rocket);
    apply_cell_effects(rocket, touch_actors);
}
