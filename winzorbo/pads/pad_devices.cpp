#include "pads/pad_devices.h"

#include <allegro.h>
#include <array>
#include <chrono>
#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
constexpr int pad_limit = MAX_JOYSTICKS;
// Longer than any kernel name of a pad we have seen; a longer one is cut.
constexpr std::size_t name_room = 128;
// Opening a few device nodes is cheap, but not worth doing every frame: a
// pad plugged in is ready within a second.
constexpr auto look_interval = std::chrono::seconds(1);

using PadNames = std::array<std::string, pad_limit>;

struct PadList {
    int count = 0;
    PadNames names;

    bool operator==(const PadList&) const = default;
};

PadList known;
std::chrono::steady_clock::time_point last_look{};

std::string device_path(int pad) {
    return "/dev/input/js" + std::to_string(pad);
}

// Allegro's driver takes js0, js1, ... and stops at the first it cannot
// open; the list stops there too.
PadList pads_present() {
    PadList list;
    for (int pad = 0; pad < pad_limit; ++pad) {
        int device = open(device_path(pad).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (device < 0) {
            break;
        }
        char name[name_room] = {};
        if (ioctl(device, JSIOCGNAME(name_room - 1), name) < 0) {
            name[0] = '\0';
        }
        close(device);
        list.names[static_cast<std::size_t>(pad)] = name;
        ++list.count;
    }
    return list;
}

void start_driver(const PadList& list) {
    remove_joystick();
    // Without a pad no driver starts, which is no fault: there is nothing
    // to read until one is plugged in.
    if (list.count > 0) {
        install_joystick(JOY_TYPE_AUTODETECT);
    }
    known = list;
    last_look = std::chrono::steady_clock::now();
}
} // namespace

void find_pads() {
    start_driver(pads_present());
}

bool look_for_changed_pads() {
    auto now = std::chrono::steady_clock::now();
    if (now - last_look < look_interval) {
        return false;
    }
    last_look = now;
    PadList present = pads_present();
    if (present == known) {
        return false;
    }
    start_driver(present);
    return true;
}

std::string pad_name(int pad) {
    if (pad < 0 || pad >= known.count || pad >= num_joysticks) {
        return "";
    }
    return known.names[static_cast<std::size_t>(pad)];
}
