#include "notes/Reminder.h"

#include <limits>

namespace {

constexpr std::int32_t DaysPerWeek = 7;
constexpr std::int64_t SecondsPerDay = 86400;

std::int32_t StepDays(ReminderRepeat repeat) {
    return repeat == ReminderRepeat::Weekly ? DaysPerWeek : 1;
}

} // namespace

bool Reminder::NextAfter(plat::Time due, ReminderRepeat repeat, plat::Time now, plat::Time& out) {
    const std::int32_t step = StepDays(repeat);
    if (due.Seconds() > now.Seconds()) {
        out = due;
        return true;
    }
    // Steps are calendar days at the same wall-clock time, so a
    // daylight-saving change moves the gap by an hour: start from the count
    // of whole steps in seconds and correct it by the calendar.
    const std::int64_t elapsed = std::int64_t{now.Seconds()} - due.Seconds();
    std::int64_t steps = elapsed / (SecondsPerDay * step) + 1;
    plat::Time candidate;
    for (;;) {
        if (steps * step > std::numeric_limits<std::int32_t>::max() ||
            !due.AddLocalDays(static_cast<std::int32_t>(steps * step), candidate)) {
            return false;
        }
        if (candidate.Seconds() > now.Seconds()) {
            break;
        }
        ++steps;
    }
    // An hour's change may also make the estimate one step late.
    plat::Time earlier;
    while (steps > 1 && due.AddLocalDays(static_cast<std::int32_t>((steps - 1) * step), earlier) &&
           earlier.Seconds() > now.Seconds()) {
        candidate = earlier;
        --steps;
    }
    out = candidate;
    return true;
}

Reminder Reminder::AfterRinging(plat::Time now) const {
    plat::Time next;
    if (!set_ || repeat_ == ReminderRepeat::Once || !NextAfter(due_, repeat_, now, next)) {
        return Reminder();
    }
    return Reminder(next, repeat_);
}
