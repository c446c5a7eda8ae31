/*
 * Turns successive PadHold readings into scancodes, as a keyboard would type them. Each table row
 * maps one PadHold flag to a key for each PadUse. A key is sent on the step where its press
 * begins, and the four directions repeat while held. All directions share one repeat deadline, and
 * before keeps the last reading, so step must get each new reading in turn.
 */
#include "pads/pad_navigation.h"

#include <allegro.h>
#include <iterator>

namespace {
// As a keyboard's own repeat: a first pause long enough for a single step,
// then steps quick enough to run down a long list.
constexpr long long first_repeat_milliseconds = 400;
constexpr long long repeat_milliseconds = 120;

struct Press {
    // Selects the PadHold flag this row reads.
    bool PadHold::*input;
    int menus;
    int match;
};

// A no_key entry sends nothing in that use; for example, A during a match.
constexpr int no_key = -1;
constexpr Press presses[] = {
    {&PadHold::up, KEY_UP, no_key},     {&PadHold::down, KEY_DOWN, no_key},
    {&PadHold::left, KEY_LEFT, no_key}, {&PadHold::right, KEY_RIGHT, no_key},
    {&PadHold::a, KEY_ENTER, no_key},   {&PadHold::start, KEY_ENTER, KEY_P},
    {&PadHold::b, KEY_ESC, no_key},     {&PadHold::back, KEY_ESC, KEY_ESC},
};
constexpr int repeating = 4; // the directions, first in the table

// PadUse::none gives no_key for every row, so step returns nothing but still records the reading.
int key_for(const Press& press, PadUse use) {
    switch (use) {
    case PadUse::menus:
        return press.menus;
    case PadUse::match:
        return press.match;
    case PadUse::none:
        break;
    }
    return no_key;
}
} // namespace

std::vector<int> PadNavigation::step(const PadHold& now, PadUse use, long long milliseconds) {
    std::vector<int> keys;
    // Worked out once before the loop, so every direction row sees the same deadline.
    bool repeat_due = milliseconds >= next_repeat;
    for (int i = 0; i < static_cast<int>(std::size(presses)); ++i) {
        const Press& press = presses[i];
        bool held = now.*press.input;
        bool newly = held && !(before.*press.input);
        bool repeats = i < repeating && held && !newly && repeat_due;
        int key = key_for(press, use);
        if (key != no_key && (newly || repeats)) {
            keys.push_back(key);
        }
        // A new direction press sets the deadline 400 ms ahead, and each repeat moves it 120 ms
        // on. For example, Down pressed at 1000 sends Down at 1000, then again at 1400, 1520 and
        // so on.
        if (newly && i < repeating) {
            next_repeat = milliseconds + first_repeat_milliseconds;
        } else if (repeats) {
            next_repeat = milliseconds + repeat_milliseconds;
        }
    }
    before = now;
    return keys;
}
