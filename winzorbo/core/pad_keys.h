#pragma once

#include "pads/pad_navigation.h"

#include <vector>

// Gamepads stand in for the keys wherever the game waits for the player, so
// that every menu and screen a keyboard drives, a pad drives too.

// What the pads stand in for from now on (the menus at first).
void use_pads_for(PadUse use);

// Looks for pads plugged in or pulled out, reads the pads and returns the
// keys they pressed since the last call (scancodes).
std::vector<int> tend_pads();

// While any pad holds A or Start: the boxes go on with either.
bool pad_confirm_held();
