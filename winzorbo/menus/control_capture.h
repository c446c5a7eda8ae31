#pragma once

#include "menus/menu.h"

#include <string>

// Options, Controls: player 1, player 2, both players, back. Each player's
// item shows that player's keys under the list; choosing it asks for the
// four controls in a row (left, right, thrust, fire), both players' for all
// eight.
extern Menu controls_menu;

// Fills the controls menu in the current language with the keys as they are.
void build_controls_menu();

// Asks for the four controls of player (1 or 2), or of both (0), in a row.
void capture_controls_of(int player);

// One control for player (1 or 2) under prompt, its current key shown; the
// screen comes back as it was. Any key counts, Ctrl, Shift and Alt too, and
// so do joystick buttons and stick directions; Escape, and the window being
// closed, keep old_code.
int capture_control(const std::string& prompt, int player, int old_code);
