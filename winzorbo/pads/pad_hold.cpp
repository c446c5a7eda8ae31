/*
 * Turns one pad's polled Allegro state into a PadHold. The directions are OR-ed from the first
 * stick and, on a pad with four or more sticks, from the last one. Four buttons are read by their
 * fixed numbers.
 */
#include "pads/pad_hold.h"

namespace {
constexpr int left_stick = 0;
// A pad with this many sticks has triggers among them and the D-pad last.
constexpr int sticks_with_dpad = 4;
constexpr int x_axis = 0;
constexpr int y_axis = 1;

// A button beyond what the pad reports, or beyond Allegro's array, reads as not held.
bool button_held(const JOYSTICK_INFO& pad, int button) {
    return button < pad.num_buttons && button < MAX_JOYSTICK_BUTTONS && pad.button[button].b != 0;
}

void add_directions(const JOYSTICK_INFO& pad, int stick, PadHold& hold) {
    if (stick < 0 || stick >= pad.num_sticks || stick >= MAX_JOYSTICK_STICKS) {
        return;
    }
    const JOYSTICK_STICK_INFO& info = pad.stick[stick];
    // Allegro's digital flags are d1 for the negative side (left, up) and d2 for the positive
    // side.
    if (info.num_axis > x_axis) {
        hold.left = hold.left || info.axis[x_axis].d1 != 0;
        hold.right = hold.right || info.axis[x_axis].d2 != 0;
    }
    if (info.num_axis > y_axis) {
        hold.up = hold.up || info.axis[y_axis].d1 != 0;
        hold.down = hold.down || info.axis[y_axis].d2 != 0;
    }
}
} // namespace

PadHold pad_hold(const JOYSTICK_INFO& pad) {
    PadHold hold;
    add_directions(pad, left_stick, hold);
    // With 4 sticks, stick 3 is added. With fewer than four, only the left stick counts.
    if (pad.num_sticks >= sticks_with_dpad) {
        add_directions(pad, pad.num_sticks - 1, hold);
    }
    hold.a = button_held(pad, pad_button_a);
    hold.b = button_held(pad, pad_button_b);
    hold.back = button_held(pad, pad_button_back);
    hold.start = button_held(pad, pad_button_start);
    return hold;
}
