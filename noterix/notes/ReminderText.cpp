/*
 * Reads and writes a note's reminder line: ParseReminder strips an optional key, scans a local
 * time and maps an optional trailing word through the repeat table, while ReminderLine and
 * RepeatWord turn a Reminder back into the same words, so a written line parses back to the same
 * reminder.
 */
#include "notes/ReminderText.h"

#include "notes/LocalTimeText.h"
#include "plat/TextScanner.h"

#include <array>
#include <string_view>

namespace {

struct RepeatName {
    ReminderRepeat repeat;
    const char* word;
};
// One table serves both directions, so a repeat added here is both written and accepted.
constexpr std::array<RepeatName, 3> repeatNames{{
    {ReminderRepeat::Once, "once"},
    {ReminderRepeat::Daily, "daily"},
    {ReminderRepeat::Weekly, "weekly"},
}};

} // namespace

const char* RepeatWord(ReminderRepeat repeat) {
    for (const RepeatName& name : repeatNames) {
        if (name.repeat == repeat) {
            return name.word;
        }
    }
    // A repeat missing from the table is written as the first entry, "once".
    return repeatNames[0].word;
}

bool ParseReminder(const plat::String& line, Reminder& out) {
    const std::size_t keyLength = std::string_view(ReminderKey).size();
    // The key is matched without regard to case; a line without it is taken whole as the value.
    const plat::String value = line.StartsWithNoCase(ReminderKey) ? line.Mid(keyLength) : line;
    plat::TextScanner scan(value);
    scan.SkipSpace();
    plat::Time due;
    if (!ScanLocalTime(scan, due, Seconds::Allowed)) {
        return false;
    }
    scan.SkipSpace();
    // Blanks after the word are an editor's, not a repeat of their own.
    plat::String word = value.Mid(scan.Position());
    word.Trim();
    ReminderRepeat repeat = ReminderRepeat::Once;
    if (!word.IsEmpty()) {
        bool known = false;
        for (const RepeatName& name : repeatNames) {
            if (word.EqualsNoCase(name.word)) {
                repeat = name.repeat;
                known = true;
            }
        }
        // An unknown word refuses the line before out is assigned, so out keeps its earlier
        // reminder.
        if (!known) {
            return false;
        }
    }
    out = Reminder(due, repeat);
    return true;
}

plat::String ReminderLine(const Reminder& reminder) {
    if (!reminder.IsSet()) {
        return plat::String("");
    }
    plat::String line;
    line.Format("%s %s %s", ReminderKey, LocalTimeText(reminder.Due()).c_str(),
                RepeatWord(reminder.Repeat()));
    return line;
}
