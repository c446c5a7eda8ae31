#include "core/control_code.h"

#include "core/control_bits.h"
#include "core/settings.h"

#include <allegro.h>

namespace {
bool joystick_input_active(int joystick, int input) {
    if (joystick >= num_joysticks || joystick >= MAX_JOYSTICKS) {
        return false;
    }
    const JOYSTICK_INFO& info = joy[joystick];
    if (input < 100) {
        return input < info.num_buttons && input < MAX_JOYSTICK_BUTTONS &&
               info.button[input].b != 0;
    }
    if (input >= 300) {
        return false;
    }
    int stick = (input % 100) / 10;
    int axis = input % 10;
    if (stick >= info.num_sticks || stick >= MAX_JOYSTICK_STICKS ||
        axis >= info.stick[stick].num_axis || axis >= MAX_JOYSTICK_AXIS) {
        return false;
    }
    const JOYSTICK_AXIS_INFO& axis_info = info.stick[stick].axis[axis];
    return (input < 200 ? axis_info.d1 : axis_info.d2) != 0;
}

// A button, or a stick s's axis a in its negative (1xx) or positive (2xx)
// direction.
std::string joystick_input_name(int code) {
    int input = code % joystick_codes;
    if (input < stick_negative_code) {
        return "B" + std::to_string(input + 1);
    }
    return "S" + std::to_string((input % 100) / 10 + 1) + "A" + std::to_string(input % 10 + 1) +
           (input < stick_positive_code ? "-" : "+");
}
} // namespace

bool control_active(int code) {
    if (code < 0) {
        return false;
    }
    if (code < 1000) {
        return code < KEY_MAX && key[code] != 0;
    }
    return joystick_input_active(code / 1000 - 1, code % 1000);
}

std::string control_name(int code) {
    if (code >= 0 && code < KEY_MAX) {
        // Allegro names keys through its keyboard driver.
        const char* name = keyboard_driver ? scancode_to_name(code) : nullptr;
        return name ? name : std::to_string(code);
    }
    return "Joy" + std::to_string(code / joystick_codes) + " " + joystick_input_name(code);
}

std::string player_keys_line(int player) {
    auto code_of = [player](int action) { return settings.controls[action][player - 1]; };
    // All four on one joystick: only its buttons and sticks are named, so
    // that the line fits over the player's view (Options, Players names the
    // pad).
    int first = code_of(0);
    bool one_joystick = first >= joystick_codes;
    for (int action = 1; action < control_action_count; ++action) {
        one_joystick = one_joystick && code_of(action) / joystick_codes == first / joystick_codes;
    }
    std::string keys;
    for (int action = 0; action < control_action_count; ++action) {
        int code = code_of(action);
        keys += (action > 0 ? "  " : "") +
                (one_joystick ? joystick_input_name(code) : control_name(code));
    }
    return keys;
}
