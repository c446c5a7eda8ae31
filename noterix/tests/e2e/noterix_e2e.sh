#!/usr/bin/env bash
# Noterix as a person uses it, under a private X server with trayer as the
# tray and openbox as the window manager: a double click on the icon makes a
# note; typed text reaches the notes file at the next autosave and on SIGTERM;
# a restart shows the note where it was, as large and in its colour; Escape
# hides it and the icon's notes list brings it back, so does "Find a note..."
# by a word of it; by keyboard alone its menu folds and unfolds it and
# reaches the options, which Escape closes; the close box asks and
# Yes deletes; later starts hand their request (show, --new-note, --hide-all,
# --list, --find, --show-all) to the running copy and leave the notes file
# alone.
# Screenshots of a note, the icon menu and the options dialog are kept.
#   noterix_e2e.sh BIN_DIR SCREENSHOT_DIR
set -euo pipefail

bin=$1
shots=$2
mkdir -p "$shots"
work=$(mktemp -d /tmp/noterix-e2e-XXXXXX)
xvfb_pid= tray_pid= wm_pid= app_pid= second_pid=

cleanup() {
  local pid tries
  for pid in $second_pid $app_pid $tray_pid $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
  # A copy ended by SIGTERM saves on its way out: the home is removed once
  # it has, or it may write into a folder being removed.
  for tries in $(seq 100); do
    [[ -n $app_pid ]] && kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -n ${DISPLAY:-} ]] && import -window root "$shots/noterix-failure.png" 2>/dev/null || true
  [[ -f $notes ]] && sed 's/^/  notes: /' "$notes" >&2
  [[ -f $work/out.txt ]] && sed 's/^/  noterix: /' "$work/out.txt" >&2
  exit 1
}

# shellcheck source=private_x.sh
source "$(dirname "$0")/private_x.sh"
# shellcheck source=private_desktop.sh
source "$(dirname "$0")/private_desktop.sh"
start_private_x 1280x1024

# Only the XEmbed tray: no session bus, so no StatusNotifierItem. A home of
# its own, the notes in its Documents folder, and no shipped first-run note.
unset DBUS_SESSION_BUS_ADDRESS
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
export NOTERIX_AUTOSAVE_MS=1000
mkdir -p "$HOME/Documents" "$XDG_CONFIG_HOME/Tallowbrook" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[System]\nFirstRun=dword:0\n' >"$XDG_CONFIG_HOME/Tallowbrook/Noterix.conf"
notes=$HOME/Documents/Noterix.notes

start_private_desktop

windows() { xdotool search --onlyvisible --classname '^noterix$' 2>/dev/null | sort -n || true; }
geometry() { xdotool getwindowgeometry --shell "$1"; }
others() { windows | grep -vx "$icon" || true; } # everything but the icon
count() { others | wc -l; }
note_count() {
  if [[ -f $notes ]]; then grep -c '^\[start:note\]' "$notes" || true; else echo 0; fi
}
focus() { timeout 10 xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null || true; }
# A menu is a window of the program too; it takes keys once it holds the keyboard.
menu_ready() { test "$(count)" -ge "$1" && keyboard_held; }
# What is on the screen, for a failure that is not what it seems.
on_screen() {
  local w held=no
  keyboard_held && held=yes
  echo "the keyboard held: $held; notes in the file: $(note_count); windows:"
  for w in $(others); do
    echo "  $w '$(xdotool getwindowname "$w" 2>/dev/null)'" \
      "$(geometry "$w" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' ')"
  done
}
# A left click on the icon shows the notes list. When no window at all came
# of it, the click is taken as lost on its way (a heavily loaded machine)
# and given once more, saying so. Anything that did come (a note, a menu
# that never takes the keyboard) is a fault, shown as it is.
open_notes_list() {
  hand_click "$icon" "$click_x" "$click_y" 1
  wait_until 30 'menu_ready 1' && return 0
  (($(count) == 0)) ||
    fail "a click on the icon (line ${BASH_LINENO[0]}) did not show the notes list; $(on_screen)"
  echo "noterix e2e: no window came of a click on the icon; clicking once more"
  hand_click "$icon" "$click_x" "$click_y" 1
  wait_until 30 'menu_ready 1' ||
    fail "two clicks on the icon did not show the notes list; $(on_screen)"
}
# A picture of a window and a margin around it, kept on the screen.
shot() {
  local name=$1 margin=$2
  eval "$(geometry "$3" | sed 's/^/SHOT_/')"
  local x=$((SHOT_X - margin)) y=$((SHOT_Y - margin))
  ((x < 0)) && x=0
  ((y < 0)) && y=0
  import -window root -crop "$((SHOT_WIDTH + 2 * margin))x$((SHOT_HEIGHT + 2 * margin))+$x+$y" \
    +repage "$shots/$name.png"
}

start() {
  "$bin/Noterix" >"$work/out.txt" 2>&1 &
  app_pid=$!
  wait_for "no icon window appeared" 60 'test -n "$(windows)"'
  wait_for "the icon never came into the tray" 60 find_icon
  click_x=$((ICON_WIDTH / 2)) click_y=$((ICON_HEIGHT / 2))
}

stop() {
  kill -TERM "$app_pid"
  wait_for "Noterix did not end on SIGTERM" 60 '! kill -0 "$app_pid" 2>/dev/null'
  local rc=0
  wait "$app_pid" || rc=$?
  app_pid=
  ((rc == 0)) || fail "exit code $rc after SIGTERM"
}

# The colour of the note's text area at a spot away from the text.
colour_at() {
  eval "$(geometry "$1" | sed 's/^/AT_/')"
  import -window root -crop "1x1+$((AT_X + 12))+$((AT_Y + AT_HEIGHT - 12))" txt:- |
    grep -o '#[0-9A-F]\{6\}' | head -n1
}

# --- a double click on the icon makes a note --------------------------------
start
(($(count) == 0)) || fail "a window besides the icon at the first start"
hand_click "$icon" "$click_x" "$click_y" 1 --repeat 2 --delay 80
wait_for "a double click did not open a note" 30 'test "$(count)" -eq 1'
note=$(others)
eval "$(geometry "$note" | sed 's/^/NOTE_/')"
((NOTE_WIDTH >= 100 && NOTE_HEIGHT >= 40)) || fail "the note is only ${NOTE_WIDTH}x$NOTE_HEIGHT"

# --- typing reaches the file at the next autosave, and on SIGTERM -----------
focus "$note"
hand_click "$note" $((NOTE_WIDTH / 2)) $((NOTE_HEIGHT / 2)) 1
xdotool type --delay 30 'Buy milk'
wait_for "the autosave did not write the typed text" 30 'grep -q "^#Buy milk" "$notes" 2>/dev/null'
xdotool key Return
xdotool type --delay 30 'and bread'
# Somewhere of its own, dragged by its caption as a person moves it, so the
# restart shows where it was kept.
eval "$(geometry "$note" | sed 's/^/PLACED_/')"
xdotool mousemove --window "$note" $((NOTE_WIDTH / 3)) 8 mousedown 1 sleep 0.3 \
  mousemove_relative --sync 30 20 sleep 0.5 mousemove_relative --sync 60 40 sleep 0.5 mouseup 1
wait_for "the note did not move" 30 'eval "$(geometry "$note" | sed "s/^/NOTE_/")"; ((NOTE_X != PLACED_X || NOTE_Y != PLACED_Y))'
shot noterix-note 16 "$note"
colour_before=$(colour_at "$note")
stop
grep -q '^#and bread' "$notes" || fail "the text typed last is not in the file after SIGTERM"
grep -q '^visible: yes' "$notes" || fail "the open note is not saved as visible"

# --- a restart shows the note at the same place, size and colour ------------
start
wait_for "the restart did not show the note" 60 'test "$(count)" -eq 1'
note=$(others)
wait_for "the note is not where it was: $(geometry "$note" | tr '\n' ' ')" 30 \
  'eval "$(geometry "$note" | sed "s/^/AGAIN_/")"; ((AGAIN_X == NOTE_X && AGAIN_Y == NOTE_Y))'
((AGAIN_WIDTH == NOTE_WIDTH && AGAIN_HEIGHT == NOTE_HEIGHT)) ||
  fail "the note was ${NOTE_WIDTH}x$NOTE_HEIGHT and is ${AGAIN_WIDTH}x$AGAIN_HEIGHT"
colour_after=$(colour_at "$note")
[[ -n $colour_before && $colour_after == "$colour_before" ]] ||
  fail "the note was $colour_before and is $colour_after"

# --- Escape hides; the icon's notes list shows it again ----------------------
focus "$note"
hand_click "$note" $((NOTE_WIDTH / 2)) $((NOTE_HEIGHT / 2)) 1
xdotool key Escape
wait_for "Escape did not hide the note" 30 'test "$(count)" -eq 0'
open_notes_list
list=$(others)
# "Create new note...", "Find a note...", then the notes.
xdotool key Down Down Down Return
wait_for "choosing the note in the list did not show it" 30 \
  'test "$(count)" -eq 1 && test "$(others)" != "$list"'
note=$(others)
wait_for "the list showed a note of its own making" 30 'test "$(note_count)" -eq 1'
eval "$(geometry "$note" | sed 's/^/SHOWN_/')"
((SHOWN_X == NOTE_X && SHOWN_Y == NOTE_Y)) || fail "the list showed another window at $SHOWN_X,$SHOWN_Y"

# --- "Find a note..." finds the hidden note by a word of its text -----------
focused_name() { xdotool getwindowfocus getwindowname 2>/dev/null || true; }
shown_at_its_place() {
  test "$(count)" -eq 1 || return 1
  eval "$(geometry "$(others)" | sed 's/^/FOUND_/')"
  ((FOUND_X == NOTE_X && FOUND_Y == NOTE_Y))
}
focus "$note"
xdotool key Escape
wait_for "Escape did not hide the note" 30 'test "$(count)" -eq 0'
open_notes_list
xdotool key Down Down Return
wait_for "\"Find a note...\" opened no search with the keyboard" 30 '[[ $(focused_name) == "Find a note" ]]'
shot noterix-find 8 "$(xdotool getwindowfocus)"
# Another case and the second line: the list keeps the note, Enter shows it.
xdotool type --delay 40 'BREAD'
xdotool key Return
wait_for "Enter in the search did not show the note at its place" 30 shown_at_its_place
note=$(others)

# --- by keyboard alone: the note's menu folds it and reaches the options ----
focus "$note"
xdotool key shift+F10
wait_for "Shift+F10 opened no menu in the note" 30 'menu_ready 2'
xdotool key f
wait_for "the menu's Fold note did not fold the note" 30 \
  'test "$(count)" -eq 1 && eval "$(geometry "$note" | sed "s/^/KEYS_/")" && ((KEYS_HEIGHT < 40))'
focus "$note"
xdotool key Menu
wait_for "the menu key opened no menu in the folded note" 30 'menu_ready 2'
xdotool key f
wait_for "the menu's Unfold note did not unfold the note" 30 \
  'test "$(count)" -eq 1 && eval "$(geometry "$note" | sed "s/^/KEYS_/")" && ((KEYS_HEIGHT == SHOWN_HEIGHT))'
focus "$note"
xdotool key shift+F10
wait_for "Shift+F10 opened no menu in the note" 30 'menu_ready 2'
# The last item is the icon's menu; its Options come by their letter.
xdotool key Up Right
wait_for "the icon's menu did not open from the note's menu" 30 'menu_ready 3'
xdotool key o
wait_for "the options did not open from the keyboard" 30 '[[ $(focused_name) == "Noterix Options" ]]'
xdotool key Escape
wait_for "Escape did not close the options" 30 '! xdotool search --onlyvisible --name "^Noterix Options$" | grep -q .'
wait_for "the note went away with the options" 30 shown_at_its_place

# --- a double click on the caption folds the note under openbox, and unfolds
# it: the window manager's move starts only once the pointer has moved, so
# the second click reaches the note.
caption_x=$((SHOWN_WIDTH / 3))
hand_click "$note" "$caption_x" 8 1 --repeat 2 --delay 80
folded_height() { eval "$(geometry "$note" | sed 's/^/FOLD_/')"; echo "$FOLD_HEIGHT"; }
wait_for "a double click on the caption did not fold the note" 30 \
  'test "$(folded_height)" -lt 40'
hand_click "$note" "$caption_x" 8 1 --repeat 2 --delay 80
wait_for "a second double click did not unfold the note" 30 \
  'test "$(folded_height)" -eq "$SHOWN_HEIGHT"'
# A drag on the caption still moves it (through the window manager). Paced
# as a hand drags: the window manager takes the move over only after the
# note has seen the pointer pass the drag distance, which a loaded machine
# may not have done before an instant release.
xdotool mousemove --window "$note" "$caption_x" 8 mousedown 1 sleep 0.3 \
  mousemove_relative --sync 30 20 sleep 0.5 mousemove_relative --sync 10 10 sleep 0.5 mouseup 1
moved() { eval "$(geometry "$note" | sed 's/^/MOVED_/')"; ((MOVED_X != SHOWN_X || MOVED_Y != SHOWN_Y)); }
wait_for "a drag on the caption did not move the note" 30 moved

# --- the icon menu and the options dialog, for the screenshots --------------
hand_click "$icon" "$click_x" "$click_y" 3
wait_for "no menu after a right click" 30 'test "$(count)" -eq 2 && menu_ready 2'
menu=$(others | grep -vx "$note")
sleep 0.5 # painted
import -window root "$shots/noterix-icon-menu.png"
xdotool key o
wait_for "Options... did not open the options dialog" 30 \
  'test "$(count)" -eq 2 && ! others | grep -qx "$menu"'
options=$(others | grep -vx "$note")
wait_for "the options dialog has no size" 30 'eval "$(geometry "$options" | sed "s/^/OPT_/")"; ((OPT_WIDTH > 100))'
sleep 0.5 # painted
shot noterix-options 60 "$options"
title=$(xdotool getwindowname "$options")
[[ $title == "Noterix Options" ]] || fail "the options dialog is titled '$title'"
focus "$options"
xdotool key Return
wait_for "OK did not close the options dialog" 30 'test "$(count)" -eq 1'

# --- later starts hand their request to the running copy -------------------
wait_for "the file was not saved before the second start" 30 'grep -q "^#and bread" "$notes"'
cp -p "$notes" "$work/before.notes"
before_stat=$(stat -c '%i %s %Y' "$notes")
# A plain start: the notes shown, no window of its own, the running copy
# untouched; it ends at once with status 0.
timeout 30 "$bin/Noterix" >"$work/second.txt" 2>&1 || fail "a second start failed: $(cat "$work/second.txt")"
[[ ! -s $work/second.txt ]] || fail "a second start said: $(cat "$work/second.txt")"
(($(count) == 1)) || fail "a second start left $(count) windows, not the one note"
cmp -s "$notes" "$work/before.notes" || fail "the second start changed the notes file"
[[ $(stat -c '%i %s %Y' "$notes") == "$before_stat" ]] || fail "the second start rewrote the notes file"
kill -0 "$app_pid" 2>/dev/null || fail "the first copy ended with the second start"
# --hide-all hides the notes, --show-all shows them again (in new windows),
# --new-note makes a note in the running copy. The first two come from a
# shell without a display (ssh, cron), which reaches the running copy all the
# same.
without_display() { env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 "$bin/Noterix" "$@"; }
without_display --hide-all || fail "Noterix --hide-all without a display failed"
wait_for "--hide-all left notes shown" 30 'test "$(count)" -eq 0'
# --list prints the titles, --find shows the notes holding a word in any
# case, from there too.
title=$(sed -n 's/^#//p' "$notes" | head -n1 | tr -d '\r')
listed=$(without_display --list) || fail "Noterix --list without a display failed"
[[ $listed == "$title" ]] || fail "--list printed '$listed', not '$title'"
without_display --find BREAD >"$work/found.txt" || fail "Noterix --find failed"
wait_for "--find showed no note" 30 'test "$(count)" -eq 1'
grep -qx "$title" "$work/found.txt" || fail "--find did not name the note: $(cat "$work/found.txt")"
without_display --hide-all || fail "Noterix --hide-all without a display failed"
wait_for "--hide-all left notes shown" 30 'test "$(count)" -eq 0'
without_display --show-all || fail "Noterix --show-all without a display failed"
wait_for "--show-all showed no notes" 30 'test "$(count)" -eq 1'
note=$(others)
timeout 30 "$bin/Noterix" --new-note || fail "Noterix --new-note failed"
wait_for "--new-note made no note" 30 'test "$(count)" -eq 2'
# The new note is empty: its close box deletes it without a question.
new_note=$(others | grep -vx "$note" | head -1)
eval "$(geometry "$new_note" | sed 's/^/NEW_/')"
hand_click "$new_note" $((NEW_WIDTH - 14)) 14 1
wait_for "the new note's close box did not delete it" 30 'test "$(count)" -eq 1'

# --- the close box asks, and Yes deletes -------------------------------------
eval "$(geometry "$note" | sed 's/^/NOTE_/')"
hand_click "$note" $((NOTE_WIDTH - 14)) 14 1
wait_for "the close box did not ask" 30 'test "$(count)" -eq 2'
question=$(others | grep -vx "$note")
sleep 0.5 # painted
shot noterix-delete-question 60 "$question"
focus "$question"
xdotool key alt+y
wait_for "Yes did not delete the note" 30 'test "$(count)" -eq 0'
wait_for "the deleted note is still in the file" 30 'test "$(note_count)" -eq 0'
stop
(($(note_count) == 0)) || fail "the deleted note came back at the end"
echo "noterix e2e: passed"
