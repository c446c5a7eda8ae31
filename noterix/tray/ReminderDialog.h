#pragma once

#include "notes/Reminder.h"
#include "wkit/Controls.h"

// "Remind me...": when (a local date and time, typed as the notes file
// writes it) and whether to repeat daily or weekly. OK sets the reminder,
// "No reminder" takes it away, Escape leaves it as it was.
class ReminderDialog : public wkit::Dialog {
public:
    // The note's reminder now (none: a time an hour from `now` is offered).
    ReminderDialog(const Reminder& current, plat::Time now);

    bool OnInitDialog() override; // slot 32
    bool OnOK() override;         // slot 30
    bool OnCancel() override;     // slot 31
    bool OnNoReminder();

    // Ended with IdOK: the reminder chosen (none after "No reminder").
    const Reminder& Chosen() const { return chosen_; }
    // Why the time typed was refused; empty when it was not.
    const plat::String& Problem() const { return problem_; }

    // The rule of OK, without a dialog: the reminder for the text typed and
    // the repeat chosen, or false with the reason in `problem`.
    static bool Choose(const plat::String& when, ReminderRepeat repeat, plat::Time now,
                       Reminder& out, plat::String& problem);

    const wkit::CommandMap* GetCommandMap() const override { return &commandMap; }
    static const wkit::CommandMap commandMap;

    // A new reminder is offered this far ahead.
    static constexpr std::int32_t OfferedAheadSeconds = 60 * 60;

private:
    Reminder current_;
    plat::Time now_;
    Reminder chosen_;
    plat::String problem_;
    wkit::EditBox when_;
    wkit::ListBox repeat_;
};
