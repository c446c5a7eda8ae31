// A gamepad for the end-to-end tests, on machines without one (and without
// uinput): preloaded into the game, it answers for the kernel's joystick
// devices /dev/input/js0..js7 as the joystick interface does (version, axes,
// buttons, name, events), from files a test writes:
//   $WINZORBO_FAKE_PADS/jsN.name    present while the pad is plugged in; its
//                                   first line is the pad's name
//   $WINZORBO_FAKE_PADS/jsN.events  what the player does, a line at a time:
//                                   "button B 1", "button B 0", "axis A -32767"
//   $WINZORBO_FAKE_PADS/jsN.seen    made at the first open of a plugged pad
// Every open of a device reads the events from the start, those already
// written as the state it starts in (as the kernel does), the rest as they
// come. A pad whose name file is removed is unplugged: reads fail as the
// kernel's do.
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/joystick.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int device_count = 8;
constexpr char device_prefix[] = "/dev/input/js";
constexpr unsigned int interface_version = 0x020100;
// As an Xbox-style pad reports itself: left stick, left trigger, right
// stick, right trigger, D-pad; A B X Y, shoulders, Back, Start, the guide
// button, the stick presses.
constexpr unsigned char axis_count = 8;
constexpr unsigned char button_count = 11;

struct OpenPad {
    int device = 0;
    long offset = 0;      // bytes of the events file taken so far
    long initial_end = 0; // events before this are the state at the open
};

std::mutex guard;
std::map<int, OpenPad> open_pads;

using OpenFunction = int (*)(const char*, int, ...);
using ReadFunction = ssize_t (*)(int, void*, size_t);
using IoctlFunction = int (*)(int, unsigned long, ...);
using CloseFunction = int (*)(int);

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

std::string folder() {
    const char* value = std::getenv("WINZORBO_FAKE_PADS");
    return value ? value : "";
}

std::string device_file(int device, const char* suffix) {
    return folder() + "/js" + std::to_string(device) + suffix;
}

// The device a path names, or -1.
int device_of(const char* path) {
    if (!path || folder().empty() ||
        std::strncmp(path, device_prefix, sizeof device_prefix - 1) != 0) {
        return -1;
    }
    const char* number = path + sizeof device_prefix - 1;
    if (number[0] < '0' || number[0] >= '0' + device_count || number[1] != '\0') {
        return -1;
    }
    return number[0] - '0';
}

bool plugged(int device) {
    struct stat info {};
    return stat(device_file(device, ".name").c_str(), &info) == 0;
}

std::string pad_name(int device) {
    std::string name;
    if (FILE* file = std::fopen(device_file(device, ".name").c_str(), "r")) {
        char line[128] = {};
        if (std::fgets(line, sizeof line, file)) {
            name = line;
        }
        std::fclose(file);
    }
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) {
        name.pop_back();
    }
    return name;
}

long events_size(int device) {
    struct stat info {};
    return stat(device_file(device, ".events").c_str(), &info) == 0 ? info.st_size : 0;
}

int open_fake(int device) {
    if (!plugged(device)) {
        errno = ENOENT;
        return -1;
    }
    static const OpenFunction real_open = next<OpenFunction>("open");
    if (FILE* seen = std::fopen(device_file(device, ".seen").c_str(), "a")) {
        std::fclose(seen);
    }
    int descriptor = real_open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (descriptor >= 0) {
        std::lock_guard lock(guard);
        open_pads[descriptor] = OpenPad{device, 0, events_size(device)};
    }
    return descriptor;
}

// The next whole event line after the pad's offset as an event; false when
// none is complete yet.
bool next_event(OpenPad& pad, js_event& event) {
    FILE* file = std::fopen(device_file(pad.device, ".events").c_str(), "r");
    if (!file) {
        return false;
    }
    bool found = false;
    char line[128] = {};
    if (std::fseek(file, pad.offset, SEEK_SET) == 0 && std::fgets(line, sizeof line, file) &&
        std::strchr(line, '\n')) {
        char kind[16] = {};
        int number = 0;
        int value = 0;
        bool initial = pad.offset < pad.initial_end;
        pad.offset += static_cast<long>(std::strlen(line));
        if (std::sscanf(line, "%15s %d %d", kind, &number, &value) == 3) {
            bool button = std::strcmp(kind, "button") == 0;
            event.time = 0;
            event.value = static_cast<__s16>(value);
            event.type = static_cast<__u8>((button ? JS_EVENT_BUTTON : JS_EVENT_AXIS) |
                                           (initial ? JS_EVENT_INIT : 0));
            event.number = static_cast<__u8>(number);
            found = true;
        }
    }
    std::fclose(file);
    return found;
}

ssize_t read_fake(OpenPad& pad, void* buffer, size_t size) {
    if (!plugged(pad.device)) {
        errno = ENODEV;
        return -1;
    }
    size_t filled = 0;
    js_event event{};
    while (size - filled >= sizeof event && next_event(pad, event)) {
        std::memcpy(static_cast<char*>(buffer) + filled, &event, sizeof event);
        filled += sizeof event;
    }
    if (filled == 0) {
        errno = EAGAIN;
        return -1;
    }
    return static_cast<ssize_t>(filled);
}

int ioctl_fake(int device, unsigned long request, void* argument) {
    if (request == JSIOCGVERSION) {
        std::memcpy(argument, &interface_version, sizeof interface_version);
        return 0;
    }
    if (request == JSIOCGAXES) {
        std::memcpy(argument, &axis_count, 1);
        return 0;
    }
    if (request == JSIOCGBUTTONS) {
        std::memcpy(argument, &button_count, 1);
        return 0;
    }
    if (_IOC_TYPE(request) == 'j' && _IOC_NR(request) == _IOC_NR(JSIOCGNAME(0)) &&
        _IOC_DIR(request) == _IOC_READ) {
        std::string name = pad_name(device);
        size_t room = _IOC_SIZE(request);
        size_t length = std::min(name.size() + 1, room);
        std::memcpy(argument, name.c_str(), length);
        return static_cast<int>(length);
    }
    errno = EINVAL;
    return -1;
}

int open_either(const char* path, int flags, mode_t mode) {
    if (int device = device_of(path); device >= 0) {
        return open_fake(device);
    }
    static const OpenFunction real_open = next<OpenFunction>("open");
    return real_open(path, flags, mode);
}
} // namespace

extern "C" {
int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, unsigned int));
        va_end(arguments);
    }
    return open_either(path, flags, mode);
}

ssize_t read(int descriptor, void* buffer, size_t size) {
    {
        std::lock_guard lock(guard);
        if (auto found = open_pads.find(descriptor); found != open_pads.end()) {
            return read_fake(found->second, buffer, size);
        }
    }
    static const ReadFunction real_read = next<ReadFunction>("read");
    return real_read(descriptor, buffer, size);
}

int ioctl(int descriptor, unsigned long request, ...) {
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    {
        std::lock_guard lock(guard);
        if (auto found = open_pads.find(descriptor); found != open_pads.end()) {
            return ioctl_fake(found->second.device, request, argument);
        }
    }
    static const IoctlFunction real_ioctl = next<IoctlFunction>("ioctl");
    return real_ioctl(descriptor, request, argument);
}

int close(int descriptor) {
    {
        std::lock_guard lock(guard);
        open_pads.erase(descriptor);
    }
    static const CloseFunction real_close = next<CloseFunction>("close");
    return real_close(descriptor);
}
}
