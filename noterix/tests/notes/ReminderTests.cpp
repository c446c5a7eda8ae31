// Reminders: when one is due and where it goes next, its line in the notes
// file, and the one timer that rings them.

#include "FakeTimers.h"
#include "StringFile.h"
#include "TestFolder.h"
#include "notes/LocalTimeText.h"
#include "notes/NoteStore.h"
#include "notes/ReminderClock.h"
#include "notes/ReminderText.h"
#include "notes/Resources.h"
#include "plat/ErrorStack.h"
#include "plat/MemoryFile.h"
#include "plat/TextScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using plat::String;

namespace {

// Central European time: daylight saving starts on 2026-03-29 and ends on
// 2026-10-25, so a day is 23 or 25 hours long there.
constexpr const char* zoneWithSummerTime = "CET-1CEST,M3.5.0,M10.5.0/3";

// Parses local wall-clock text in the fixture's zone. Seconds may be left out, so "2026/06/01
// 09:00" reads as 09:00:00. Text that fails to scan records a non-fatal failure naming it and
// returns the default-constructed Time.
plat::Time At(const char* local) {
    plat::Time time;
    plat::TextScanner scan{String(local)};
    EXPECT_TRUE(ScanLocalTime(scan, time, Seconds::Allowed)) << local;
    return time;
}

// Seconds are always printed, so every expected string in the tables ends in ":SS", even where the
// input left them out.
std::string Local(plat::Time time) {
    return time.Format("%Y/%m/%d %H:%M:%S").c_str();
}

// The zone is a member, so it exists for the whole life of each fixture object, including those of
// the derived clock fixture. Every At and Local call is therefore read in a zone with 23- and
// 25-hour days.
class ReminderTest : public ::testing::Test {
protected:
    ScopedTimeZone zone{zoneWithSummerTime};
};

} // namespace

// Repeating reminders step by whole local days or weeks to the first occurrence strictly after the
// ringing time, so any number of missed occurrences ring once. Example: a daily 06/01 09:00
// reminder rung at 06/04 12:00 skips to 06/05 09:00, but rung at 06/04 08:59:59 it moves to 06/04
// 09:00, which is still ahead.
TEST_F(ReminderTest, DueTimeRules) {
    struct Case {
        const char* what;
        const char* due;
        ReminderRepeat repeat;
        const char* now;
        bool due_now;
        const char* next; // after ringing at `now`; nullptr: the reminder goes
    };
    using enum ReminderRepeat;
    // The summer-time cases expect the same 09:00 local time after a 23- or 25-hour day, so the
    // step is a calendar day, not 86400 seconds. In the 2038 case, by its name, the next day has
    // no time stamp left, and AfterRinging yields an unset reminder.
    const Case cases[] = {
        {"once, a second early", "2026/06/01 09:00", Once, "2026/06/01 08:59:59", false, nullptr},
        {"once, at its second", "2026/06/01 09:00", Once, "2026/06/01 09:00:00", true, nullptr},
        {"once, missed while off", "2026/06/01 09:00", Once, "2026/06/09 17:00", true, nullptr},
        {"daily, at its second", "2026/06/01 09:00", Daily, "2026/06/01 09:00:00", true,
         "2026/06/02 09:00:00"},
        {"daily, three days missed ring once", "2026/06/01 09:00", Daily, "2026/06/04 12:00", true,
         "2026/06/05 09:00:00"},
        {"daily, missed, a second before today's", "2026/06/01 09:00", Daily, "2026/06/04 08:59:59",
         true, "2026/06/04 09:00:00"},
        {"daily, into summer time (23 hours)", "2026/03/28 09:00", Daily, "2026/03/28 09:00", true,
         "2026/03/29 09:00:00"},
        {"daily, out of summer time (25 hours)", "2026/10/24 09:00", Daily, "2026/10/24 09:00",
         true, "2026/10/25 09:00:00"},
        {"daily, a week missed across the change", "2026/03/25 21:30", Daily, "2026/04/01 21:29:59",
         true, "2026/04/01 21:30:00"},
        {"weekly, at its second", "2026/06/01 09:00", Weekly, "2026/06/01 09:00", true,
         "2026/06/08 09:00:00"},
        {"weekly, missed twice", "2026/06/01 09:00", Weekly, "2026/06/20 10:00", true,
         "2026/06/22 09:00:00"},
        {"weekly, missed, at the next one's second", "2026/06/01 09:00", Weekly, "2026/06/08 09:00",
         true, "2026/06/15 09:00:00"},
        {"weekly, across the year's end", "2026/12/28 18:15:30", Weekly, "2026/12/28 18:15:30",
         true, "2027/01/04 18:15:30"},
        {"daily, no time stamp left after 2038", "2038/01/18 09:00", Daily, "2038/01/18 09:00",
         true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Reminder reminder(At(c.due), c.repeat);
        const plat::Time now = At(c.now);
        EXPECT_EQ(reminder.IsDueAt(now), c.due_now);
        // AfterRinging is only checked for reminders that are due at `now`.
        if (!c.due_now) {
            continue;
        }
        const Reminder after = reminder.AfterRinging(now);
        if (c.next == nullptr) {
            EXPECT_FALSE(after.IsSet());
            continue;
        }
        // This is a fatal assertion, so Due() is never read from an unset reminder.
        ASSERT_TRUE(after.IsSet());
        EXPECT_EQ(Local(after.Due()), c.next);
        EXPECT_EQ(after.Repeat(), c.repeat);
        // The next occurrence lies after `now`, so ringing a second time at the same instant finds
        // nothing due.
        EXPECT_FALSE(after.IsDueAt(now));
    }
    // A default Reminder is unset and is never due, whatever the time.
    EXPECT_FALSE(Reminder().IsDueAt(At("2037/12/31 23:59")));
}

// The reminder key is matched without regard to case, and a missing repeat word means once. Output
// is canonical: lowercase key, one space, zero-padded date, seconds only when not zero, lowercase
// repeat. Example: "REMINDER:2026/6/1 9:00" is written back as "reminder: 2026/06/01 09:00 once".
// Rejected lines cover 29 February in a non-leap year, hour 24, minute or second 60, a bare
// trailing colon, an unknown repeat, a missing time, and years outside the range.
TEST_F(ReminderTest, FieldLines) {
    struct Case {
        const char* line;
        bool read;
        const char* due;
        ReminderRepeat repeat;
        const char* written; // nullptr: as read
    };
    using enum ReminderRepeat;
    const Case cases[] = {
        {"reminder: 2026/06/01 09:00 daily", true, "2026/06/01 09:00:00", Daily, nullptr},
        {"reminder: 2026/06/01 09:00 weekly", true, "2026/06/01 09:00:00", Weekly, nullptr},
        {"reminder: 2026/06/01 09:00:05 once", true, "2026/06/01 09:00:05", Once, nullptr},
        {"REMINDER:2026/6/1 9:00", true, "2026/06/01 09:00:00", Once,
         "reminder: 2026/06/01 09:00 once"},
        {"reminder: 2026/06/01 09:00 Daily  ", true, "2026/06/01 09:00:00", Daily,
         "reminder: 2026/06/01 09:00 daily"},
        {"reminder: 2024/02/29 23:59 once", true, "2024/02/29 23:59:00", Once, nullptr},
        {"reminder: 2026/02/29 10:00", false, nullptr, Once, nullptr},
        {"reminder: 2026/06/01 24:00", false, nullptr, Once, nullptr},
        {"reminder: 2026/06/01 09:60", false, nullptr, Once, nullptr},
        {"reminder: 2026/06/01 09:00:60", false, nullptr, Once, nullptr},
        {"reminder: 2026/06/01 09:00: daily", false, nullptr, Once, nullptr},
        {"reminder: 2026/06/01 09:00 monthly", false, nullptr, Once, nullptr},
        {"reminder: 2026/06/01", false, nullptr, Once, nullptr},
        {"reminder: 1901/01/01 00:00", false, nullptr, Once, nullptr},
        {"reminder: 99999999999/01/01 00:00", false, nullptr, Once, nullptr},
        {"reminder:", false, nullptr, Once, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Reminder before(At("2030/01/01 00:00"), Weekly);
        Reminder reminder = before;
        ASSERT_EQ(ParseReminder(String(c.line), reminder), c.read);
        if (!c.read) {
            EXPECT_EQ(reminder, before);
            continue;
        }
        EXPECT_EQ(Local(reminder.Due()), c.due);
        EXPECT_EQ(reminder.Repeat(), c.repeat);
        EXPECT_EQ(std::string(ReminderLine(reminder).c_str()),
                  c.written != nullptr ? c.written : c.line);
    }
    // An unset reminder gives empty text, so a note without a reminder gets no field in the file.
    EXPECT_TRUE(ReminderLine(Reminder()).IsEmpty());
}

namespace {

// One note record with CRLF line ends. The tests insert a reminder line just before
// content-length, among the header fields and ahead of the contents block.
const std::string plainRecord = "[start:note]\r\n"
                                "time-created: 2026/05/01 10:00\r\n"
                                "position: 40 50\r\n"
                                "size: 200 150\r\n"
                                "colour: #CCFFCC\r\n"
                                "visible: yes\r\n"
                                "guid: 9be2255defab639a41216265bd5b2834\r\n"
                                "content-length: 6\r\n"
                                "[start:contents]\r\n"
                                "#Dentist\r\n"
                                "[end:contents]\r\n"
                                "[end:note]\r\n";

// The && stops Read from running when the memory file could not be opened; either failure returns
// false.
bool ReadBytes(NoteStore& store, const std::string& bytes) {
    plat::MemoryFile file;
    return file.CreateAndOpen(bytes.data(), bytes.size(), plat::File::ReadMode) && store.Read(file);
}

// A failed write is only a non-fatal expectation, so whatever bytes were written are still
// returned for the caller's checks.
std::string WriteBytes(NoteStore& store) {
    StringFile file;
    EXPECT_TRUE(store.WriteAll(file));
    return file.bytes;
}

// The fields the written file holds, but for the access time every save
// stamps anew.
std::string WithoutAccessTime(const std::string& bytes) {
    std::string kept;
    std::size_t start = 0;
    // Each line is cut at '\n' with its terminator kept. A last line without a newline runs to the
    // end of the text.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        // Compares only the 14-character key at the start of the line; shorter lines compare
        // unequal and are kept.
        if (bytes.compare(start, 14, "time-accessed:") != 0) {
            kept.append(bytes, start, end - start);
        }
        start = end;
    }
    return kept;
}

} // namespace

TEST_F(ReminderTest, NotesFileKeepsRemindersAndReadsOldFilesAsBefore) {
    InstallNoterixResources();
    const std::string header = "!Noterix: 1.06\r\n";
    const std::string reminderLine = "reminder: 2026/06/01 09:00 weekly\r\n";
    std::string withReminder = plainRecord;
    withReminder.insert(withReminder.find("content-length"), reminderLine);

    // A file without reminders writes no reminder line and reads back the
    // same; one with a reminder reads every other field exactly as the same
    // file without the line, as older versions read it.
    NoteStore plain, reminded;
    // The same record is read with and without the reminder line, so the two stores differ only by
    // the reminder.
    ASSERT_TRUE(ReadBytes(plain, header + plainRecord));
    ASSERT_TRUE(ReadBytes(reminded, header + withReminder));
    const std::string plainWritten = WriteBytes(plain);
    EXPECT_EQ(plainWritten.find("reminder"), std::string::npos);
    std::string remindedWritten = WriteBytes(reminded);
    const std::size_t line = remindedWritten.find(reminderLine);
    ASSERT_NE(line, std::string::npos) << remindedWritten;
    // Erasing exactly the written reminder line must leave the plain file byte for byte, apart
    // from the access stamps. This shows the reminder adds one line and changes no other field.
    EXPECT_EQ(WithoutAccessTime(remindedWritten.erase(line, reminderLine.size())),
              WithoutAccessTime(plainWritten));

    // The reminder survives a save and a load, and a note reads as unchanged.
    NoteStore again;
    ASSERT_TRUE(ReadBytes(again, WriteBytes(reminded)));
    Note* note = nullptr;
    ASSERT_TRUE(again.GetAt(0, note));
    EXPECT_EQ(note->GetReminder(), Reminder(At("2026/06/01 09:00"), ReminderRepeat::Weekly));
    // Loading a reminder from the file does not mark the note dirty, so reading alone never
    // prompts a save.
    EXPECT_FALSE(note->IsDirty());

    // A reminder line this version cannot read leaves the note without one.
    std::string unknown = plainRecord;
    // "hourly" is not a repeat ParseReminder accepts. The note must still load with its text and
    // simply have no reminder.
    unknown.insert(unknown.find("content-length"), "reminder: 2026/06/01 09:00 hourly\r\n");
    NoteStore odd;
    ASSERT_TRUE(ReadBytes(odd, header + unknown));
    ASSERT_TRUE(odd.GetAt(0, note));
    EXPECT_FALSE(note->GetReminder().IsSet());
    EXPECT_EQ(note->PeekText(), String("Dentist"));
    // Clears the error state the reads may have left, so it cannot reach later tests.
    plat::ErrorStateStack::Get().Clear();
}

namespace {

// Time moves only when a test assigns `now` and fires the fake timer with Elapse. Each batch the
// clock rings is appended to `rings` as one entry.
class ReminderClockTest : public ReminderTest {
protected:
    // Dirty is cleared after loading, so later IsDirty checks reflect only what the clock changed.
    Note& Add(const char* text, const Reminder& reminder) {
        auto* note = new Note;
        note->LoadText(String(text));
        note->LoadReminder(reminder);
        note->ClearDirty();
        store.Add(note);
        return *note;
    }
    // Each batch becomes one string of note texts, each followed by ";". Emptying `rings` makes
    // the next call report only new batches.
    std::vector<std::string> Rang() {
        std::vector<std::string> titles;
        for (const auto& ring : rings) {
            std::string line;
            for (Note* note : ring) {
                line += std::string(note->PeekText().c_str()) + ";";
            }
            titles.push_back(line);
        }
        rings.clear();
        return titles;
    }

    FakeTimers timers;
    NoteStore store;
    plat::Time now = At("2026/06/01 08:00");
    std::vector<std::vector<Note*>> rings;
    // Members are initialised in declaration order, so timers, store, now and rings already exist
    // when the clock captures them. The clock is also destroyed first.
    ReminderClock clock{store, [this](const std::vector<Note*>& notes) { rings.push_back(notes); },
                        [this] { return now; }};
};

} // namespace

TEST_F(ReminderClockTest, NoReminderNoTimer) {
    Add("plain", Reminder());
    clock.Rearm();
    EXPECT_FALSE(timers.Running());
    EXPECT_FALSE(clock.IsArmed());
}

// The first wait is 08:00:05 − 08:00:00 = 5000 ms to the earliest reminder. A one-element
// Intervals list shows that one timer covers all notes.
TEST_F(ReminderClockTest, OneTimerForTheEarliestAndRingsAtItsTime) {
    Note& later = Add("later", Reminder(At("2026/06/01 08:00:30"), ReminderRepeat::Once));
    Note& sooner = Add("sooner", Reminder(At("2026/06/01 08:00:05"), ReminderRepeat::Daily));
    clock.Rearm();
    EXPECT_EQ(timers.Intervals(), std::vector<std::uint32_t>{5000});
    EXPECT_TRUE(Rang().empty());

    // A coarse timer may come a little early: nothing rings, and it waits
    // for the rest.
    now = At("2026/06/01 08:00:04");
    timers.Elapse();
    EXPECT_TRUE(Rang().empty());
    EXPECT_EQ(timers.Intervals(), std::vector<std::uint32_t>{1000});

    // The daily reminder rings and steps to the next day. Its note and the store are marked
    // changed, and the next wait is 08:00:30 − 08:00:05 = 25000 ms.
    now = At("2026/06/01 08:00:05");
    timers.Elapse();
    EXPECT_EQ(Rang(), std::vector<std::string>{"sooner;"});
    EXPECT_EQ(Local(sooner.GetReminder().Due()), "2026/06/02 08:00:05");
    EXPECT_TRUE(sooner.IsDirty());
    EXPECT_TRUE(store.IsModified());
    EXPECT_EQ(timers.Intervals(), std::vector<std::uint32_t>{25000});

    // The once reminder is cleared after ringing, leaving only tomorrow's daily one, about 24
    // hours away.
    now = At("2026/06/01 08:00:31");
    timers.Elapse();
    EXPECT_EQ(Rang(), std::vector<std::string>{"later;"});
    EXPECT_FALSE(later.GetReminder().IsSet());
    // Tomorrow's is more than the longest wait away: one timer, the longest.
    EXPECT_EQ(timers.Intervals(),
              std::vector<std::uint32_t>{ReminderClock::LongestWaitMilliseconds});
}

// At start-up, both overdue reminders ring in one batch, in store order. The daily one moves to
// 06/02 07:59, and the next wait is 08:10 − 08:00 = 600000 ms.
TEST_F(ReminderClockTest, MissedWhileOffRingsAtTheStartOnce) {
    Add("gone by", Reminder(At("2026/05/20 09:00"), ReminderRepeat::Once));
    Note& daily = Add("every day", Reminder(At("2026/05/20 07:59"), ReminderRepeat::Daily));
    Add("to come", Reminder(At("2026/06/01 08:10"), ReminderRepeat::Once));
    clock.Rearm();
    EXPECT_EQ(Rang(), std::vector<std::string>{"gone by;every day;"});
    EXPECT_EQ(Local(daily.GetReminder().Due()), "2026/06/02 07:59:00");
    EXPECT_EQ(timers.Intervals(), std::vector<std::uint32_t>{600000});
    // Looked at again without a change: nothing rings twice.
    clock.Rearm();
    EXPECT_TRUE(Rang().empty());
    EXPECT_EQ(timers.Intervals(), std::vector<std::uint32_t>{600000});
}

TEST_F(ReminderClockTest, StopsWhenTheLastReminderGoes) {
    Note& note = Add("once", Reminder(At("2026/06/01 08:01"), ReminderRepeat::Once));
    clock.Rearm();
    EXPECT_TRUE(clock.IsArmed());
    // With the only reminder cleared, Rearm stops the timer instead of leaving it running.
    note.SetReminder(Reminder());
    clock.Rearm();
    EXPECT_FALSE(timers.Running());
    EXPECT_FALSE(clock.IsArmed());
}
