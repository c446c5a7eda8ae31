#pragma once

#include <string>

// A ControlCode names one input: a keyboard scancode (0..999), a joystick
// button (1000*(j+1) + b) or a joystick stick direction
// (1000*(j+1) + 100 + 10*s + a negative, + 200 positive).
constexpr int joystick_codes = 1000; // the codes of each joystick, from 1000*(j+1)
constexpr int stick_negative_code = 100;
constexpr int stick_positive_code = 200;

// True while that input is held. Codes that name no existing key, joystick,
// button, stick or axis are simply never active.
bool control_active(int code);

// A control's name for the player: the key's, or the joystick button or
// stick direction.
std::string control_name(int code);

// "A  D  S  Q": the four controls of player (1 or 2) as the settings have
// them, in the order they are asked for (left, right, thrust, fire).
std::string player_keys_line(int player);
