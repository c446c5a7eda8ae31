// The reminder line of the notes file over arbitrary bytes: what is read
// writes back to a line that reads the same, and ringing it at any moment
// leaves a reminder that is no longer due.

#include "notes/ReminderText.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first four bytes, where there are that many, say when it rings.
    std::int32_t seconds = 0;
    if (size >= sizeof seconds) {
        std::memcpy(&seconds, data, sizeof seconds);
    }
    plat::String line;
    line.Assign(reinterpret_cast<const char*>(data), size);
    Reminder reminder;
    if (!ParseReminder(line, reminder)) {
        if (reminder.IsSet()) {
            std::abort();
        }
        return 0;
    }
    Reminder again;
    if (!ParseReminder(ReminderLine(reminder), again) || !(again == reminder)) {
        std::abort();
    }
    const plat::Time now(seconds);
    if (reminder.IsDueAt(now) && reminder.AfterRinging(now).IsDueAt(now)) {
        std::abort();
    }
    return 0;
}
