/*
 * Reads and changes which device each player's four controls sit on, and steps Options > Players
 * through the keyboard, the pads and the computer levels.
 */
#include "core/player_pads.h"

#include "core/control_code.h"
#include "pads/pad_hold.h"

namespace {
void give_keyboard(Settings& target, int player) {
    Settings first_start;
    default_controls(first_start);
    for (int action = 0; action < control_action_count; ++action) {
        target.controls[action][player] = first_start.controls[action][player];
    }
}
} // namespace

int player_pad(const Settings& source, int player) {
    for (int action = 0; action < control_action_count; ++action) {
        int code = source.controls[action][player];
        if (code >= joystick_codes) {
            // The first control on a joystick code decides; code 2010 is pad 2010 / 1000 - 1 = 1.
            return code / joystick_codes - 1;
        }
    }
    return -1;
}

void give_pad(Settings& target, int player, int pad) {
    int base = joystick_codes * (pad + 1);
    // Stick 0, axis 0: the left stick's left and right.
    target.controls[action_left][player] = base + stick_negative_code;
    target.controls[action_right][player] = base + stick_positive_code;
    target.controls[action_gas][player] = base + pad_button_a;
    target.controls[action_fire][player] = base + pad_button_x;
}

void next_player_choice(Settings& target, int player, int pad_count) {
    PilotLevel& pilot = target.pilots[player];
    if (computer_flies(pilot)) {
        // Computer levels run easy, normal, hard, then back to the player, who gets the
        // first-start keys if the controls were on a pad.
        pilot = pilot == pilot_hard ? pilot_player : static_cast<PilotLevel>(pilot + 1);
        if (pilot == pilot_player && player_pad(target, player) >= 0) {
            give_keyboard(target, player);
        }
        return;
    }
    // The keyboard counts as pad -1, so the next choice is pad 0. After the last pad, or with no
    // pads at all, the choice moves to the computer at easy.
    int next_pad = player_pad(target, player) + 1;
    if (next_pad < pad_count) {
        give_pad(target, player, next_pad);
    } else {
        pilot = pilot_easy;
    }
}
