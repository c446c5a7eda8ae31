#pragma once

#include "notes/NoteStore.h"
#include "plat/Time.h"

#include <cstdint>
#include <functional>
#include <vector>

// Rings the notes' reminders. It is no clock that ticks: one single-shot
// timer is armed for the earliest reminder of the store, and nothing runs
// while none is set, so reminders add no wake-ups to an idle program.
class ReminderClock {
public:
    using Now = std::function<plat::Time()>;
    // The notes whose reminders rang, after each reminder moved on to its
    // next time (or went): the user interface is told afterwards, never from
    // inside the rules.
    using Ring = std::function<void(const std::vector<Note*>&)>;

    ReminderClock(NoteStore& store, Ring ring, Now now = &plat::Time::Now);
    ReminderClock(const ReminderClock&) = delete;
    ReminderClock& operator=(const ReminderClock&) = delete;
    ~ReminderClock();

    // Looks at the store again (at the start, after a reminder was set, after
    // a merge): rings what is due now, missed ones included, and arms the
    // timer for the next.
    void Rearm();
    void Stop();
    bool IsArmed() const { return timer_ != 0; }

    // The timer's monotonic clock does not count a suspended computer, nor
    // follow the wall clock when it is set: a wait this long at most bounds
    // how late a reminder can ring after either.
    static constexpr std::uint32_t LongestWaitMilliseconds = 60 * 60 * 1000;

private:
    static void Tick(std::uint32_t, void* data);

    NoteStore& store_;
    Ring ring_;
    Now now_;
    std::uint32_t timer_ = 0;
};
