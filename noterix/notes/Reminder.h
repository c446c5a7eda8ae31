#pragma once

#include "plat/Time.h"

#include <cstdint>

// When a note asks to be shown again: once, or every day or every week at
// the same wall-clock time.
enum class ReminderRepeat : std::uint8_t { Once, Daily, Weekly };

class Reminder {
public:
    Reminder() = default;
    Reminder(plat::Time due, ReminderRepeat repeat) : due_(due), repeat_(repeat), set_(true) {}

    bool IsSet() const { return set_; }
    plat::Time Due() const { return due_; }
    ReminderRepeat Repeat() const { return repeat_; }

    // Due at `now`: its time has come, or came while nobody was there to see
    // it (the program was not running, the computer was asleep).
    bool IsDueAt(plat::Time now) const { return set_ && due_.Seconds() <= now.Seconds(); }
    // What remains once it has rung at `now`: a repeating reminder's first
    // time after `now`, however many it missed (they ring once, not once
    // each); nothing for one that rings once.
    Reminder AfterRinging(plat::Time now) const;
    // The first time a repeating reminder due at `due` has after `now`; false
    // when that lies beyond the range of a time stamp.
    static bool NextAfter(plat::Time due, ReminderRepeat repeat, plat::Time now, plat::Time& out);

    bool operator==(const Reminder&) const = default;

private:
    plat::Time due_;
    ReminderRepeat repeat_ = ReminderRepeat::Once;
    bool set_ = false;
};
