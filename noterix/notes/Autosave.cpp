/*
 * Runs the stored save once, a period after the first change made while started, through a
 * single-shot timer. Stop and Cancel drop a pending timer, and Tick clears the handle before
 * saving, so the next change can arm a new one.
 */
#include "notes/Autosave.h"

#include "plat/Timers.h"

void Autosave::Tick(std::uint32_t, void* data) {
    auto* autosave = static_cast<Autosave*>(data);
    // A single-shot timer is gone once it fired.
    autosave->timer_ = 0;
    autosave->save_();
}

void Autosave::Start(std::uint32_t milliseconds) {
    period_ = milliseconds;
}

void Autosave::Stop() {
    period_ = 0;
    Cancel();
}

void Autosave::ChangeMade() {
    if (period_ != 0 && timer_ == 0) {
        timer_ = plat::Timers::StartTimer(false, period_, Tick, this);
    }
}

void Autosave::Cancel() {
    if (timer_ != 0) {
        plat::Timers::StopTimer(timer_);
        timer_ = 0;
    }
}
