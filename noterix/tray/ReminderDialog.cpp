/*
 * Lets the person set, change or clear a note's reminder. OnInitDialog fills the repeat list and
 * shows either the current due time or an offered one. OnOK hands the typed time and chosen repeat
 * to Choose, which fills either chosen_ or a problem text. On a problem the dialog stays open. "No
 * reminder" ends with an empty reminder, and Cancel ends without touching chosen_.
 */
#include "tray/ReminderDialog.h"

#include "notes/LocalTimeText.h"
#include "notes/Resources.h"
#include "plat/ResourceID.h"
#include "plat/TextScanner.h"
#include "tray/TrayResources.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Only the "No reminder" button is added here; the map at 206 chains to Dialog's own map for
// everything else.
const wkit::CommandEntry entries[] = {
    wkit::OnCommandEntry<&ReminderDialog::OnNoReminder>(ControlNoReminder),
    wkit::EndOfCommands(),
};

// The repeat list's lines, in the order of ReminderRepeat.
constexpr std::uint16_t repeatLines[] = {StringRepeatOnce, StringRepeatDaily, StringRepeatWeekly};

plat::String LoadText(std::uint16_t id) {
    plat::String text;
    plat::ResourceID{plat::ResourceID::StringKind, id}.LoadString(text);
    return text;
}

// A new reminder starts on a whole minute, as a person would type it.
plat::Time Offered(plat::Time now) {
    // The sum is capped at the largest 32-bit value, so a "now" near the end of the range cannot
    // overflow.
    const plat::Time ahead(static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{now.Seconds()} + ReminderDialog::OfferedAheadSeconds,
                               std::numeric_limits<std::int32_t>::max())));
    plat::Time offered = ahead;
    // Formatting without seconds and scanning back drops the seconds: 10:15:42 becomes 10:15:00.
    // If the scan fails, offered stays at ahead.
    plat::TextScanner scan(ahead.Format("%Y/%m/%d %H:%M"));
    ScanLocalTime(scan, offered, Seconds::Refused);
    return offered;
}

} // namespace

const wkit::CommandMap ReminderDialog::commandMap = {&wkit::Dialog::commandMap, entries};

ReminderDialog::ReminderDialog(const Reminder& current, plat::Time now)
    : Dialog(DialogReminder, nullptr), current_(current), now_(now) {}

bool ReminderDialog::OnInitDialog() {
    when_.Attach(*this, ControlReminderWhen);
    repeat_.Attach(*this, ControlReminderRepeat);
    std::vector<plat::String> lines;
    for (const std::uint16_t id : repeatLines) {
        lines.push_back(LoadText(id));
    }
    repeat_.SetLines(lines);
    const plat::Time shown = current_.IsSet() ? current_.Due() : Offered(now_);
    when_.SetText(LocalTimeText(shown));
    // The line index is the enum value, which holds because repeatLines follows the order of
    // ReminderRepeat.
    repeat_.SelectLine(static_cast<std::int32_t>(current_.Repeat()));
    // The button is greyed out when there is no reminder to remove.
    EnableControl(ControlNoReminder, current_.IsSet());
    SetTopmost(true);
    when_.SetFocus();
    return true;
}

bool ReminderDialog::Choose(const plat::String& when, ReminderRepeat repeat, plat::Time now,
                            Reminder& out, plat::String& problem) {
    plat::String trimmed = when;
    trimmed.Trim();
    plat::TextScanner scan(trimmed);
    plat::Time due;
    // The whole trimmed text must be a time, so trailing words are refused. The message shows the
    // current time as an example of the expected form.
    if (!ScanLocalTime(scan, due, Seconds::Allowed) || !scan.AtEnd()) {
        plat::ResourceID{plat::ResourceID::StringKind, StringReminderBadTime}.FormatString(
            problem, LocalTimeText(now).c_str());
        return false;
    }
    if (repeat == ReminderRepeat::Once) {
        // A due time equal to now counts as already past.
        if (due.Seconds() <= now.Seconds()) {
            problem = LoadText(StringReminderPast);
            return false;
        }
        out = Reminder(due, repeat);
        return true;
    }
    // A repeating reminder typed for a time gone by starts at its next
    // turn: "every day at 8:00" typed at noon means tomorrow at 8:00.
    plat::Time next;
    if (!Reminder::NextAfter(due, repeat, now, next)) {
        problem = LoadText(StringReminderPast);
        return false;
    }
    out = Reminder(next, repeat);
    return true;
}

bool ReminderDialog::OnOK() {
    const std::int32_t line = repeat_.SelectedLine();
    // With nothing selected (-1) or an unknown line, the repeat falls back to Once.
    const auto repeat = line >= 0 && line < static_cast<std::int32_t>(std::size(repeatLines))
                            ? static_cast<ReminderRepeat>(line)
                            : ReminderRepeat::Once;
    // On failure the problem is shown and focus returns to the time, and returning true keeps the
    // dialog open.
    if (!Choose(when_.GetText(), repeat, now_, chosen_, problem_)) {
        SetControlText(ControlReminderProblem, problem_);
        when_.SetFocus();
        return true;
    }
    End(wkit::IdOK);
    return true;
}

bool ReminderDialog::OnNoReminder() {
    chosen_ = Reminder();
    End(wkit::IdOK);
    return true;
}

bool ReminderDialog::OnCancel() {
    End(wkit::IdCancel);
    return true;
}
