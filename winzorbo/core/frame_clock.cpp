#include "core/frame_clock.h"

#include "core/waiting.h"

#include <allegro.h>

std::atomic<int> frame_counter{0};

void tick() {
    frame_counter.fetch_add(1, std::memory_order_relaxed);
    wake_waiting_thread();
}

namespace {
// Without a platform (replays, benchmarks, tests) Allegro has no timer;
// there the counter is moved by the wait step that stands in for it, or not
// at all.
bool timer_runs() {
    return !wait_step_replaced() && system_driver && system_driver->id != SYSTEM_NONE;
}

// The rate set last; 0 while stopped.
int running_milliseconds = 0;
} // namespace

void start_ticks(int milliseconds) {
    running_milliseconds = milliseconds;
    if (timer_runs()) {
        install_int(tick, milliseconds);
    }
}

void stop_ticks() {
    running_milliseconds = 0;
    if (timer_runs()) {
        remove_int(tick);
    }
}

TicksHeld::TicksHeld() : milliseconds_(running_milliseconds) {
    if (milliseconds_ > 0) {
        stop_ticks();
    }
}

TicksHeld::~TicksHeld() {
    if (milliseconds_ > 0) {
        start_ticks(milliseconds_);
    }
}

void restart_frame() {
    frame_counter = 0;
}

void wait_for_ticks(int ticks) {
    while (frame_counter.load() < ticks && !close_requested()) {
        wait_a_moment();
    }
}
