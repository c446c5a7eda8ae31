#pragma once

#include <allegro.h>

// Buttons as the kernel numbers those of an Xbox-style pad, the layout most
// pads sold today report.
constexpr int pad_button_a = 0;
constexpr int pad_button_b = 1;
constexpr int pad_button_x = 2;
constexpr int pad_button_back = 6;
constexpr int pad_button_start = 7;

// What a player holds on a pad, in the terms the menus and the boxes ask
// for.
struct PadHold {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool a = false;
    bool b = false;
    bool back = false;
    bool start = false;

    bool operator==(const PadHold&) const = default;
};

// Directions come from the left stick and the D-pad. Allegro pairs a pad's
// axes into sticks in the kernel's order: left stick, then on a full pad a
// trigger with the right stick's X, the right stick's Y with the other
// trigger, and the D-pad last. The middle two are left out: a trigger at
// rest reads as pushed all the way.
PadHold pad_hold(const JOYSTICK_INFO& pad);
