// "Remind me..." in a note's menu, and what a person sees when a reminder
// rings, on the recording back-end.

#include "FakeTimers.h"
#include "FaultyFileSystem.h"
#include "TrayTest.h"
#include "notes/LocalTimeText.h"
#include "plat/TextScanner.h"
#include "tray/PinnetWindow.h"
#include "tray/ReminderDialog.h"
#include "tray/TrayResources.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Scans local date-and-time text, seconds allowed; text that fails to scan fails the test, naming
// the text, and the unset time comes back.
plat::Time At(const char* local) {
    plat::Time time;
    plat::TextScanner scan{plat::String(local)};
    EXPECT_TRUE(ScanLocalTime(scan, time, Seconds::Allowed)) << local;
    return time;
}

class Reminders : public Tray {
protected:
    // The note's menu, as Shift+F10 opens it: its "Remind me" line.
    std::string RemindMeLine(PinnetWindow& window) {
        // Shift+F10 on the edit box opens the note's menu, and the recorder keeps the texts of its
        // items.
        window.Edit().OnKeyDown(wkit::KeyF10, wkit::MouseShift);
        const std::vector<std::string>& items = LastMenu();
        const auto found = std::find_if(items.begin(), items.end(), [](const std::string& item) {
            // A prefix test: with a reminder set, the line goes on with its due time, as in
            // "&Remind me... (Mon 01 Jun 09:00)".
            return item.rfind("&Remind me...", 0) == 0;
        });
        return found != items.end() ? *found : std::string();
    }

    // Local times are read and formatted as UTC, so the expected texts hold on any machine.
    ScopedTimeZone zone{"UTC0"};
    FakeTimers timers;
};

} // namespace

TEST_F(Reminders, RemindMeSetsTheReminderAndNoReminderTakesItAway) {
    Note& note = AddNote("Dentist");
    PinnetWindow& window = *PinnetWindow::Find(note);
    EXPECT_EQ(RemindMeLine(window), "&Remind me...");

    // OK takes the time offered, an hour ahead on a whole minute.
    const std::int32_t before = plat::Time::Now().Seconds();
    // The next dialog takes the next queued answer: here the "Remind me" button, which accepts the
    // offered time.
    Recorder().answers.push_back({"Remind me"});
    EXPECT_TRUE(window.OnCommand(CommandRemindMe));
    const wkit::ShownDialog& shown = Recorder().dialogs.back();
    EXPECT_EQ(shown.templateId, DialogReminder);
    std::vector<std::string> buttons = shown.buttons;
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<std::string>{"&No reminder", "Cancel", "Remind me"}));
    const Reminder set = note.GetReminder();
    ASSERT_TRUE(set.IsSet());
    EXPECT_EQ(set.Repeat(), ReminderRepeat::Once);
    EXPECT_EQ(set.Due().Seconds() % 60, 0);
    // A whole minute may leave the time up to 59 seconds short of the full offset, and the call
    // itself takes time. Offered an hour at 10:00:25, 11:00:00 lies above 10:59:25 and not past
    // 11:00:25.
    EXPECT_GT(set.Due().Seconds(), before + ReminderDialog::OfferedAheadSeconds - 60);
    EXPECT_LE(set.Due().Seconds(),
              plat::Time::Now().Seconds() + ReminderDialog::OfferedAheadSeconds);
    EXPECT_TRUE(note.IsDirty());
    EXPECT_TRUE(app->Reminders().IsArmed());
    EXPECT_EQ(RemindMeLine(window),
              "&Remind me... (" + std::string(set.Due().Format("%a %d %b %H:%M").c_str()) + ")");

    // Escape leaves it; "No reminder" takes it away, and nothing is armed.
    Recorder().answers.push_back({});
    // An empty answer closes the dialog with no button, like Escape, and nothing changes.
    window.OnCommand(CommandRemindMe);
    EXPECT_EQ(note.GetReminder(), set);
    Recorder().answers.push_back({"No reminder"});
    window.OnCommand(CommandRemindMe);
    EXPECT_FALSE(note.GetReminder().IsSet());
    EXPECT_FALSE(app->Reminders().IsArmed());
    EXPECT_EQ(RemindMeLine(window), "&Remind me...");
}

TEST_F(Reminders, WhatTheDialogTakes) {
    struct Case {
        const char* typed;
        ReminderRepeat repeat;
        const char* due; // nullptr: refused
        const char* problem;
    };
    using enum ReminderRepeat;
    const plat::Time now = At("2026/06/01 08:00");
    const char* const past = "That time has passed: choose a later one, or let it repeat.";
    const char* const badTime =
        "Type the date and time as year/month/day hours:minutes, as in 2026/06/01 08:00.";
    // 08:00 equals now and is refused like 07:00, since Once needs a later time. A repeat moves
    // forward instead: Daily 07:00 goes to the next day, and Weekly 05/25 goes seven days on to
    // 06/01. Spaces, single digits and seconds pass; words, "pm" and June 31 do not.
    const Case cases[] = {
        {"2026/06/01 09:00", Once, "2026/06/01 09:00:00", ""},
        {"  2026/6/1 9:00:30 ", Once, "2026/06/01 09:00:30", ""},
        {"2026/06/01 07:00", Once, nullptr, past},
        {"2026/06/01 08:00", Once, nullptr, past},
        {"2026/06/01 07:00", Daily, "2026/06/02 07:00:00", ""},
        {"2026/05/25 09:00", Weekly, "2026/06/01 09:00:00", ""},
        {"tomorrow", Once, nullptr, badTime},
        {"2026/06/01 09:00 pm", Once, nullptr, badTime},
        {"2026/06/31 09:00", Once, nullptr, badTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Reminder chosen;
        plat::String problem;
        // Choose tells whether it took the text; a refusal leaves its reason in problem, and an
        // acceptance leaves problem empty.
        ASSERT_EQ(ReminderDialog::Choose(plat::String(c.typed), c.repeat, now, chosen, problem),
                  c.due != nullptr);
        EXPECT_STREQ(problem.c_str(), c.problem);
        if (c.due != nullptr) {
            EXPECT_EQ(chosen, Reminder(At(c.due), c.repeat));
        }
    }
}

TEST_F(Reminders, ADueReminderShowsItsNoteRaisedAndTellsTheDesktop) {
    Note& other = AddNote("Shopping");
    Note& note = AddNote("Call the bank\r\nbefore noon, <b>not</b> later");
    PinnetWindow::Find(note)->Close(false);
    ASSERT_EQ(PinnetWindow::Find(note), nullptr);
    // Due a second ago and daily, so it rings now and then has a next time.
    note.SetReminder(Reminder(plat::Time(plat::Time::Now().Seconds() - 1), ReminderRepeat::Daily));
    // The due reminder is handled within this call, as the checks that follow show.
    app->OnCommand(CommandRemindersChanged);

    PinnetWindow* window = PinnetWindow::Find(note);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(note.IsVisible());
    EXPECT_GT(static_cast<wkit::Recording_WindowImp&>(*window->OwnImp()).activations, 0)
        << "the note is brought forward, over the one typed into";
    EXPECT_NE(PinnetWindow::Find(other), nullptr);
    ASSERT_EQ(Recorder().notifications.size(), 1u);
    // The title line comes first, then the whole text with its CRLF line ends turned into newlines
    // and its markup left as typed.
    EXPECT_EQ(Recorder().notifications[0],
              "Call the bank\nCall the bank\nbefore noon, <b>not</b> later");
    // It moved on to tomorrow, saved like any change, and rings no more today.
    EXPECT_GT(note.GetReminder().Due().Seconds(), plat::Time::Now().Seconds());
    EXPECT_TRUE(app->Keeper().IsAutosaveDue());
    // A second look finds nothing due, since the reminder has moved past now.
    app->OnCommand(CommandRemindersChanged);
    EXPECT_EQ(Recorder().notifications.size(), 1u);
}

// A copy that could not lock the notes shows them read-only and saves
// nothing: it offers no reminder it could never keep.
TEST_F(Reminders, ACopyWithoutTheLockOffersNoReminder) {
    // The note's menu, as Shift+F10 opens it, in a copy started afresh.
    const auto remindMeInANewCopy = [this]() -> const wkit::MenuItem* {
        // Ends the running copy before a new one starts, so the new copy tries the lock afresh
        // under whatever faults are set.
        app->RunEndSequence();
        app.reset();
        app = std::make_unique<RecordingPinnetApp>();
        EXPECT_TRUE(app->CreateImp() && app->Initialise() && app->OnStart());
        PinnetWindow::Find(AddNote("Dentist"))->Edit().OnKeyDown(wkit::KeyF10, wkit::MouseShift);
        return Recorder().menus.empty() ? nullptr
                                        : Recorder().menus.back()->FindItem(CommandRemindMe);
    };
    FaultyFileSystem faults;
    // Enough refusals are queued that the new copy cannot lock the notes, which the read-only
    // check then asserts.
    faults.refusedLocks = 1000;
    const wkit::MenuItem* remind = remindMeInANewCopy();
    ASSERT_TRUE(app->Keeper().IsReadOnly());
    ASSERT_NE(remind, nullptr);
    EXPECT_FALSE(remind->enabled);
    // Nor does the command, however it arrives, ask.
    Note* note = nullptr;
    // The note the lambda added is the last one in the store.
    ASSERT_TRUE(Store().GetAt(Store().Count() - 1, note));
    const std::size_t dialogs = Recorder().dialogs.size();
    // The command still counts as handled, yet no dialog comes up and no reminder is set.
    EXPECT_TRUE(PinnetWindow::Find(*note)->OnCommand(CommandRemindMe));
    EXPECT_EQ(Recorder().dialogs.size(), dialogs);
    EXPECT_FALSE(note->GetReminder().IsSet());

    // The copy that holds the lock offers it.
    faults.refusedLocks = 0;
    remind = remindMeInANewCopy();
    ASSERT_FALSE(app->Keeper().IsReadOnly());
    ASSERT_NE(remind, nullptr);
    EXPECT_TRUE(remind->enabled);
}
