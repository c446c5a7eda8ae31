/*
 * Rearm rings every reminder due now, then arms one single-shot timer for the earliest reminder
 * still set; Tick clears the spent handle and calls Rearm again, so each firing rescans the store.
 * Stop cancels any armed timer, and the destructor calls it.
 */
#include "notes/ReminderClock.h"

#include "plat/Timers.h"

#include <algorithm>

namespace {

constexpr std::int64_t MillisecondsPerSecond = 1000;

} // namespace

ReminderClock::ReminderClock(NoteStore& store, Ring ring, Now now)
    : store_(store), ring_(std::move(ring)), now_(std::move(now)) {}

ReminderClock::~ReminderClock() {
    Stop();
}

void ReminderClock::Stop() {
    if (timer_ != 0) {
        plat::Timers::StopTimer(timer_);
        timer_ = 0;
    }
}

void ReminderClock::Tick(std::uint32_t, void* data) {
    auto* clock = static_cast<ReminderClock*>(data);
    // A single-shot timer is gone once it fired.
    clock->timer_ = 0;
    clock->Rearm();
}

void ReminderClock::Rearm() {
    Stop();
    const plat::Time now = now_();
    std::vector<Note*> rang;
    for (std::size_t i = 0; i < store_.Count(); ++i) {
        Note* note = nullptr;
        if (store_.GetAt(i, note) && note->GetReminder().IsDueAt(now)) {
            // A repeating reminder moves past now and a once-only one is cleared, so neither is
            // due again on the next scan.
            note->SetReminder(note->GetReminder().AfterRinging(now));
            rang.push_back(note);
        }
    }
    if (!rang.empty()) {
        ring_(rang);
    }
    // The ring may have changed the store (a note deleted, a reminder set):
    // the next time is looked for afterwards.
    std::int64_t next = 0;
    bool any = false;
    for (std::size_t i = 0; i < store_.Count(); ++i) {
        Note* note = nullptr;
        if (store_.GetAt(i, note) && note->GetReminder().IsSet()) {
            const std::int64_t due = note->GetReminder().Due().Seconds();
            next = any ? std::min(next, due) : due;
            any = true;
        }
    }
    if (!any) {
        return;
    }
    // A past due time gives zero and fires at once; one two hours ahead (7,200,000 ms) is capped
    // at 3,600,000, so Rearm simply recomputes after an hour.
    const std::int64_t wait = std::clamp<std::int64_t>(
        (next - now_().Seconds()) * MillisecondsPerSecond, 0, LongestWaitMilliseconds);
    // The ring may have armed a timer through a nested Rearm; stopping it keeps at most one armed.
    Stop();
    timer_ = plat::Timers::StartTimer(false, static_cast<std::uint32_t>(wait), Tick, this);
}
