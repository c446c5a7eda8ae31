#include "core/waiting.h"

#include <allegro.h>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
WaitStep replacement = nullptr;
// Set from the window system's thread, read by the program thread.
std::atomic<bool> close_wanted{false};
// Set by the keyboard handler's thread at every press of a key, cleared as
// the program thread takes it: a press and release between two looks at
// key[] still counts.
std::array<std::atomic<bool>, KEY_MAX> pressed_since_taken{};

// Something the program thread may be waiting for has happened: a tick, a
// key, the close button. The flag stays up until a wait takes it, so an
// event between a loop's test and its wait is never lost: the wait returns
// at once and the loop tests again.
std::mutex wake_mutex;
std::condition_variable wake_signal;
bool woken = false;

// Joysticks are read by polling and wake nobody: a waiting loop looks again
// this often even when nothing has happened.
constexpr auto longest_wait = std::chrono::milliseconds(20);

void close_button_pressed() {
    close_wanted = true;
    wake_waiting_thread();
}

// Called by Allegro's keyboard handler for every press, repeat and release;
// a release comes with the top bit set, so only a press matches Escape.
void key_event(int scancode) {
    if (scancode >= 0 && scancode < KEY_MAX) {
        pressed_since_taken[static_cast<std::size_t>(scancode)] = true;
    }
    wake_waiting_thread();
}
} // namespace

void wake_waiting_thread() {
    {
        std::lock_guard lock(wake_mutex);
        woken = true;
    }
    wake_signal.notify_one();
}

void wait_a_moment() {
    if (replacement) {
        replacement();
        return;
    }
    std::unique_lock lock(wake_mutex);
    wake_signal.wait_for(lock, longest_wait, [] { return woken; });
    woken = false;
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
