#!/usr/bin/env bash
# Noterix's reminders as a person meets them, on a private X server with
# openbox, in a session bus of its own where a small notification server of
# ours (tools/notification_server.py) takes the desktop's notifications:
# - a reminder missed while Noterix was not running rings at its start: its
#   note shows and the server hears of it, and a daily one moves to tomorrow;
# - "Remind me..." in a note's menu, reached by the keyboard, sets a reminder
#   5 s ahead; the note is hidden; at that time, not before, it shows again
#   in its colour, above the other notes, and the server hears of it with
#   the note's title and text;
# - after --quit the notes file holds what is left of the reminders.
#   noterix_reminder_e2e.sh BIN_DIR SCREENSHOT_DIR
set -euo pipefail

if [[ -z ${NOTERIX_REMINDER_BUS:-} ]]; then
  NOTERIX_REMINDER_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

bin=$1
shots=$2
mkdir -p "$shots"
work=$(mktemp -d /tmp/noterix-reminder-XXXXXX)
xvfb_pid= wm_pid= app_pid= server_pid=

cleanup() {
  for pid in $app_pid $server_pid $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  show_failure noterix-reminder "$notes"
  exit 1
}
step() { echo "reminder e2e: $*"; }
command_seconds=30

# shellcheck source=private_x.sh
source "$(dirname "$0")/private_x.sh"
start_private_x 1024x768
start_window_manager

private_home

step "the notification server"
served=$work/notifications.jsonl
: >"$served"
# Debian's Python, whose modules the packages install, whatever else is on PATH.
/usr/bin/python3 "$(dirname "$0")/tools/notification_server.py" "$served" >"$work/server.txt" 2>&1 &
server_pid=$!
wait_for "the notification server did not start" 30 'grep -q ready "$work/server.txt"'

# Three notes: one to be reminded of by the menu (shown, green), one whose
# daily reminder rang two hours ago while no Noterix ran (hidden), and one
# without a reminder, shown.
missed=$(date -d '2 hours ago' '+%Y/%m/%d %H:%M')
record() { # created title colour visible position [reminder]
  printf '[start:note]\r\ntime-created: %s\r\nposition: %s\r\nsize: 240 180\r\n' "$1" "$5"
  printf 'colour: #%s\r\nvisible: %s\r\n' "$3" "$4"
  [[ -n ${6:-} ]] && printf 'reminder: %s\r\n' "$6"
  printf '[start:contents]\r\n#%s\r\n#second line\r\n[end:contents]\r\n[end:note]\r\n' "$2"
}
{
  printf '!Noterix: 1.06\r\n'
  record "2026/01/01 10:00" "Dentist at nine, bring the card" CCFFCC yes "100 100"
  record "2026/01/02 10:00" "Missed while off" FFCCFF no "400 100" "$missed daily"
  record "2026/01/03 10:00" "Plain note" CCCCFF yes "250 150"
} >"$notes"

dentist() { note_window "Dentist at nine, bring the card"; }
missed_note() { note_window "Missed while off"; }
plain() { note_window "Plain note"; }
# How far right the pixels of the caption's words reach, from a screenshot
# of the note: the caption strip less its buttons. An inactive caption's
# words are grey, still darker than any note's colour.
caption_ink_end() {
  local box
  box=$(convert "$1" -crop "$(($2 - 60))x14+4+2" +repage -colorspace gray -threshold 65% -negate \
    -format "%@" info:)
  [[ $box =~ ^([0-9]+)x[0-9]+\+([0-9]+)\+ ]] || return 1
  echo $((BASH_REMATCH[1] + BASH_REMATCH[2]))
}
heard() { grep -c "\"summary\": \"$1\"" "$served" || true; }

step "a start with a reminder missed meanwhile"
"$bin/Noterix" >"$work/noterix.txt" 2>&1 &
app_pid=$!
wait_for "the missed reminder's note did not show at the start" 60 'test -n "$(missed_note)"'
wait_for "the server heard nothing of the missed reminder" 30 'test "$(heard "Missed while off")" -ge 1'
grep -q '"app": "Noterix", "icon": "org.noterix.Noterix"' "$served" || fail "the notification names not the program and its icon"
grep -q '"body": "Missed while off\\nsecond line"' "$served" || fail "the notification lacks the note's text"
wait_for "the other notes did not show" 60 'test -n "$(dentist)" -a -n "$(plain)"'

step "Remind me... by the keyboard, 5 s ahead"
window=$(dentist)
timeout 10 xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 0.5
xdotool key shift+F10
wait_for "Shift+F10 opened no menu" 30 keyboard_held
xdotool key r
dialog=
wait_for "\"Remind me...\" opened no dialog" 30 \
  'dialog=$(xdotool search --onlyvisible --name "^Remind me$" 2>/dev/null | head -n1); test -n "$dialog"'
timeout 10 xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus "$dialog"
sleep 0.5
due_seconds=$(($(date +%s) + 5))
due=$(date -d "@$due_seconds" '+%Y/%m/%d %H:%M:%S')
xdotool key ctrl+a type --delay 20 "$due"
timeout "$command_seconds" import -window root "$shots/noterix-reminder-dialog.png"
xdotool key Return
wait_for "the reminder dialog did not close at Enter" 30 \
  '! xdotool search --onlyvisible --name "^Remind me$" >/dev/null 2>&1'
# Hidden by Escape: the reminder must bring it back.
timeout 10 xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key Escape
wait_for "Escape did not hide the note" 30 'test -z "$(dentist)"'
(($(date +%s) < due_seconds)) || fail "setting the reminder took longer than its 5 s"

step "the reminder rings"
wait_for "the note did not show at its reminder" 60 'test -n "$(dentist)"'
shown_at=$(date +%s.%N)
wait_for "the server heard nothing of the reminder" 30 'test "$(heard "Dentist at nine, bring the card")" -ge 1'
came=$(grep '"summary": "Dentist at nine, bring the card"' "$served" | head -n1 | sed 's/.*"time": \([0-9.]*\).*/\1/')
awk -v came="$came" -v due="$due_seconds" 'BEGIN { exit !(came >= due) }' ||
  fail "the notification came at $came, before the reminder's time $due_seconds"
awk -v shown="$shown_at" -v due="$due_seconds" 'BEGIN { exit !(shown >= due) }' ||
  fail "the note showed at $shown_at, before the reminder's time $due_seconds"
window=$(dentist)
# Above the other note: later in the window manager's stacking order.
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep '^0x' |
  while read -r id; do printf '%d\n' "$id"; done)
above=$(grep -nx "$window" <<<"$stacking" | cut -d: -f1)
below=$(grep -nx "$(plain)" <<<"$stacking" | cut -d: -f1)
[[ -n $above && -n $below ]] && ((above > below)) || fail "the reminded note is not above the other one"
# The face a person sees: the note's own green over its text area.
timeout "$command_seconds" import -window "$window" "$work/note.png"
cp "$work/note.png" "$shots/noterix-reminder-note.png"
eval "$(xdotool getwindowgeometry --shell "$window")"
pixel=$(convert "$work/note.png" -format "%[pixel:p{$((WIDTH * 3 / 4)),$((HEIGHT / 2))}]" info:)
[[ $pixel == "srgb(204,255,204)" ]] || fail "the note shows $pixel where its green should be"
# The face a person sees: the captions draw the notes' titles, a long one
# reaching far beyond a short one (their dates would be as wide).
timeout "$command_seconds" import -window "$(missed_note)" "$work/missed.png"
cp "$work/missed.png" "$shots/noterix-reminder-missed-note.png"
long_end=$(caption_ink_end "$work/note.png" "$WIDTH") || fail "no words in the caption of the reminded note"
short_end=$(caption_ink_end "$work/missed.png" "$WIDTH") || fail "no words in the caption of the missed note"
((long_end > short_end + 60)) ||
  fail "the captions do not show the titles: their words end at $long_end and $short_end"
wait_until 3 'test "$(heard "Dentist at nine, bring the card")" -ge 2' && fail "the reminder rang twice"

step "what the notes file keeps"
timeout "$command_seconds" "$bin/Noterix" --quit >"$work/quit.txt" 2>&1 || fail "--quit failed"
wait_for "Noterix did not end at --quit" 60 '! kill -0 "$app_pid" 2>/dev/null'
wait "$app_pid" || fail "Noterix ended with status $?"
app_pid=
reminders=$(grep -a '^reminder:' "$notes" | tr -d '\r')
[[ $(wc -l <<<"$reminders") -eq 1 ]] || fail "not one reminder left in the file: $reminders"
next=$(sed -n 's/^reminder: \(.*\) daily$/\1/p' <<<"$reminders")
[[ -n $next ]] || fail "the daily reminder is gone: $reminders"
next_seconds=$(date -d "${next//\//-}" +%s)
now=$(date +%s)
((next_seconds > now && next_seconds <= now + 86400)) || fail "the daily reminder moved to $next, not to its next day"
echo "reminder e2e: passed"
