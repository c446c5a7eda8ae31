#pragma once

// The four things a pilot can do, as the bits of a rocket's input in a
// frame. The keyboard, a joystick, a replay script and anything else that
// flies a rocket set these bits and nothing more.
enum InputBit : int {
    input_fire = 1,
    input_gas = 2,
    input_right = 4,
    input_left = 8,
};
constexpr int input_all = input_fire | input_gas | input_right | input_left;

// The same four as the settings keep and control capture asks for them:
// turning first, then thrust and fire.
enum ControlAction : int { action_left = 0, action_right = 1, action_gas = 2, action_fire = 3 };
constexpr int control_action_count = 4;

constexpr int input_bit_of[control_action_count] = {input_left, input_right, input_gas, input_fire};
