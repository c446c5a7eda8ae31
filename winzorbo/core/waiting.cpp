#include "core/waiting.h"

#include <allegro.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
WaitStep replacement = nullptr;
// Set from the window system's thread, read by the program thread.
std::atomic<bool> close_wanted{false};

// A waiting screen sleeps until something happens (a tick of the clock, a
// key, the close button) rather than waking every millisecond to look; the
// longest sleep keeps joysticks, whose moves wake nobody, polled often.
std::mutex wake_mutex;
std::condition_variable woken;
unsigned wake_count = 0;
constexpr auto longest_sleep = std::chrono::milliseconds(10);

void key_changed(int) {
    wake_waiters();
}

void close_button_pressed() {
    close_wanted = true;
    wake_waiters();
}
} // namespace

void wake_waiters() {
    {
        std::lock_guard lock(wake_mutex);
        ++wake_count;
    }
    woken.notify_all();
}

void wait_a_moment() {
    if (replacement) {
        replacement();
        return;
    }
    if (keyboard_lowlevel_callback != key_changed) {
        keyboard_lowlevel_callback = key_changed;
    }
    std::unique_lock lock(wake_mutex);
    unsigned seen = wake_count;
    woken.wait_for(lock, longest_sleep, [seen] { return wake_count != seen; });
}

void wait_until(const std::function<bool()>& done) {
    if (replacement) {
        while (!done() && !close_requested()) {
            replacement();
        }
        return;
    }
    std::unique_lock lock(wake_mutex);
    while (!done() && !close_requested()) {
        woken.wait_for(lock, longest_sleep);
    }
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

bool close_requested() {
    return close_wanted.load();
}

void request_close() {
    close_wanted = true;
    wake_waiters();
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
