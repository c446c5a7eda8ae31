#include "core/waiting.h"

#include "core/pad_keys.h"
#include "core/x_connection_wait.h"
#include "display/game_window.h"

#include <allegro.h>
#include <array>
#include <atomic>
#include <poll.h>
#include <sys/eventfd.h>

namespace {
WaitStep replacement = nullptr;
// Set from the window system's thread, read by the program thread.
std::atomic<bool> close_wanted{false};
// Set by the keyboard handler's thread at every press of a key, cleared as
// the program thread takes it: a press and release between two looks at
// key[] still counts.
std::array<std::atomic<bool>, KEY_MAX> pressed_since_taken{};

// Something the program thread may be waiting for has happened: a tick, a
// key, the close button. The event counter stays up until a wait reads it,
// so an event between a loop's test and its wait is never lost: the wait
// returns at once and the loop tests again.
std::atomic<int> wake_fd{-1};

// Joysticks are read by polling and wake nobody: with one attached a
// waiting loop looks again this often even when nothing has happened.
// Without, every event wakes it and the longest wait is only a safety net.
constexpr int joystick_look_milliseconds = 20;
constexpr int longest_wait_milliseconds = 250;

int longest_wait() {
    return num_joysticks > 0 ? joystick_look_milliseconds : longest_wait_milliseconds;
}

int wake_descriptor() {
    // Made by the first wait, on the program thread; until then a wake-up
    // has nobody to wake and is dropped. Kept until the process ends.
    static int descriptor = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return descriptor;
}

void close_button_pressed() {
    close_wanted = true;
    wake_waiting_thread();
}

// Called by Allegro's keyboard handler for every press, repeat and release;
// a release comes with the top bit set, beyond KEY_MAX, so only presses are
// kept.
void key_event(int scancode) {
    if (scancode >= 0 && scancode < KEY_MAX) {
        pressed_since_taken[static_cast<std::size_t>(scancode)] = true;
    }
    wake_waiting_thread();
}

// A pad's press reaches the game as the key's would: in the key buffer for
// the menus, and as a press kept until taken for the match and the boxes.
void press_for_pad(int scancode) {
    simulate_keypress(scancode << 8);
    key_event(scancode);
}
} // namespace

void wake_waiting_thread() {
    if (int descriptor = wake_fd.load(); descriptor >= 0) {
        eventfd_write(descriptor, 1);
    }
}

void wait_a_moment() {
    if (replacement) {
        replacement();
        return;
    }
    int descriptor = wake_descriptor();
    if (descriptor < 0) {
        rest(1);
        return;
    }
    wake_fd = descriptor;
    for (int scancode : tend_pads()) {
        press_for_pad(scancode);
    }
    // The window's own events (a new size, full screen) are read here, on
    // the thread that draws.
    tend_game_window();
    int timeout = longest_wait();
    int window_connection = game_window_connection();
    if (!wait_on_x_connection(descriptor, window_connection, timeout)) {
        pollfd watched[2] = {{descriptor, POLLIN, 0}, {window_connection, POLLIN, 0}};
        poll(watched, window_connection >= 0 ? 2 : 1, timeout);
    }
    eventfd_t events = 0;
    eventfd_read(descriptor, &events); // nonblocking: nothing to read is fine
    tend_game_window();
}

void replace_wait_step(WaitStep step) {
    replacement = step;
}

bool wait_step_replaced() {
    return replacement != nullptr;
}

void watch_close_button() {
    set_close_button_callback(close_button_pressed);
}

void watch_key_presses() {
    keyboard_lowlevel_callback = key_event;
    watch_full_screen_keys(wake_waiting_thread);
}

bool take_key_press(int scancode) {
    if (scancode < 0 || scancode >= KEY_MAX) {
        return false;
    }
    return pressed_since_taken[static_cast<std::size_t>(scancode)].exchange(false);
}

void forget_key_press(int scancode) {
    take_key_press(scancode);
}

bool close_requested() {
    return close_wanted.load();
}

void request_close() {
    close_wanted = true;
}

void forget_close_request() {
    close_wanted = false;
}

int wait_for_scancode() {
    while (!keypressed()) {
        if (close_requested()) {
            return -1;
        }
        wait_a_moment();
    }
    return readkey() >> 8;
}
