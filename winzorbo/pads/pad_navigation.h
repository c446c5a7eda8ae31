#pragma once

#include "pads/pad_hold.h"

#include <vector>

// Which keys a pad stands in for.
enum class PadUse {
    menus, // directions are the arrow keys, A and Start Enter, B and Back Escape
    match, // the rockets read the pads themselves; Start pauses, Back ends
    none,  // the controls capture reads every button and stick as it is
};

// One pad's presses turned into key presses, as a keyboard would type them:
// a key for each press, and a held direction again and again after a
// moment, as a held arrow key repeats.
class PadNavigation {
public:
    // The scancodes pressed since the last step, at the given time.
    std::vector<int> step(const PadHold& now, PadUse use, long long milliseconds);

private:
    PadHold before;
    long long next_repeat = 0;
};
