#pragma once

#include <string>

// The gamepads as the kernel's joystick interface lists them (/dev/input/js0,
// js1, ...): the devices Allegro's joystick driver reads, in its order, so
// that pad j is joy[j].

// Starts Allegro's joystick driver over the pads there are now.
void find_pads();

// At most once a second, looks whether a pad was plugged in or pulled out
// since; if so Allegro's driver starts again over the pads there are now.
// True when it did.
bool look_for_changed_pads();

// The name the pad's maker gave it; "" for a pad that is not there.
std::string pad_name(int pad);
