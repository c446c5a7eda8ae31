/*
 * Turns gamepad input into keyboard scancodes. tend_pads rereads the pad list, polls, and steps
 * one PadNavigation per pad under the current PadUse, gathering the keys each one reports.
 */
#include "core/pad_keys.h"

#include "pads/pad_devices.h"

#include <algorithm>
#include <allegro.h>
#include <array>
#include <chrono>

namespace {
PadUse pad_use = PadUse::menus;
// One navigation state per pad index, cleared whenever the pad list changes.
std::array<PadNavigation, MAX_JOYSTICKS> navigations;

long long milliseconds_now() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int pad_count() {
    // Pads beyond MAX_JOYSTICKS are ignored, which keeps indexes into navigations and joy in
    // range.
    return std::min(num_joysticks, MAX_JOYSTICKS);
}
} // namespace

void use_pads_for(PadUse use) {
    pad_use = use;
}

std::vector<int> tend_pads() {
    if (look_for_changed_pads()) {
        // A new list of pads: pad j may be another pad now.
        navigations = {};
    }
    std::vector<int> keys;
    // No pads, or a failed poll, gives no keys.
    if (pad_count() == 0 || poll_joystick() != 0) {
        return keys;
    }
    long long now = milliseconds_now();
    for (int j = 0; j < pad_count(); ++j) {
        std::vector<int> pressed =
            navigations[static_cast<std::size_t>(j)].step(pad_hold(joy[j]), pad_use, now);
        keys.insert(keys.end(), pressed.begin(), pressed.end());
    }
    return keys;
}

bool pad_confirm_held() {
    for (int j = 0; j < pad_count(); ++j) {
        PadHold hold = pad_hold(joy[j]);
        if (hold.a || hold.start) {
            return true;
        }
    }
    return false;
}
