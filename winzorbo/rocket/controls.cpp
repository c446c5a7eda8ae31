/*
 * Sets a rocket's input bits for the frame. A script value of 0 or more is used, masked to
 * input_all; otherwise the joystick is polled and each action whose chosen control is active adds
 * its bit.
 */
#include "rocket/controls.h"

#include "core/control_code.h"
#include "playfield/rocket.h"

#include <allegro.h>

namespace {
int scripted[2] = {-1, -1};
}

void script_controls(int player, int bits) {
    scripted[player] = bits;
}

void read_controls(int player) {
    Rocket& rocket = rockets[player];
    if (scripted[player] >= 0) {
        rocket.input = scripted[player] & input_all;
        return;
    }
    rocket.input = 0;
    poll_joystick();
    for (int action = 0; action < control_action_count; ++action) {
        if (control_active(rocket.controls[action])) {
            rocket.input |= input_bit_of[action];
        }
    }
}
