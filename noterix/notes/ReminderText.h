#pragma once

#include "notes/Reminder.h"
#include "plat/String.h"

// A note's reminder in the notes file: "reminder: 2026/12/24 18:30 daily",
// the local time as the file's stamps write it (with ":SS" where the
// seconds are not zero), then "once", "daily" or "weekly" ("once" when
// nothing follows). Older versions skip the line as a key they do not know.
inline constexpr const char* ReminderKey = "reminder:";

// Reads the value after the key's colon (the whole line, key included, is
// accepted too). False, leaving `out` as it was, for anything else: a
// repeat this version does not know is refused rather than rung wrongly.
bool ParseReminder(const plat::String& line, Reminder& out);
// The whole line, key included; empty for no reminder.
plat::String ReminderLine(const Reminder& reminder);
// "once", "daily" or "weekly".
const char* RepeatWord(ReminderRepeat repeat);
