#pragma once

#include "core/settings.h"

// Which pad a player (0 or 1) flies with, as Options > Players chooses it:
// the pad the player's controls are on, -1 for the keyboard.
int player_pad(const Settings& source, int player);

// The player's four controls on pad (0-based): the left stick turns, A
// thrusts and X fires, the buttons under the right thumb.
void give_pad(Settings& target, int player, int pad);

// Options > Players, one press: the keyboard, then each pad there is, then
// the computer at each level, and the keyboard again. Leaving the pads for
// the keyboard gives the player's first keys back; keys of the player's own
// choosing stay while the computer flies.
void next_player_choice(Settings& target, int player, int pad_count);
