#!/usr/bin/env bash
# A note that reads well, as a person sees it on a private X server with
# openbox:
# - a note with an English and a Hebrew paragraph shows the English one at
#   the left of its text and the Hebrew one at the right;
# - "Custom colour..." in a note's menu, reached by the keyboard, opens the
#   colour picker; Escape puts it away with the note as it was; the colour's
#   code typed and Enter paint the whole note in that colour, untinted;
# - after --quit the notes file keeps the picked colour on a line of its
#   own, its tint on the colour line for older versions.
#   noterix_look_e2e.sh BIN_DIR SCREENSHOT_DIR
set -euo pipefail

bin=$1 shots=$2
mkdir -p "$shots"
work=$(mktemp -d /tmp/noterix-look-XXXXXX)
xvfb_pid='' wm_pid='' app_pid=''
trap 'kill $app_pid $wm_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  show_failure noterix-look "${notes:-}"
  exit 1
}
step() { echo "look e2e: $*"; }
command_seconds=30

# shellcheck source=private_x.sh
source "$(dirname "$0")/private_x.sh"
start_private_x 1024x768
start_window_manager
private_home

# Text area sizes (as the file keeps them) and colours of the two notes.
width=260 height=180
hebrew=$'\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\x9c\xd7\x9b\xd7\x9d' # "shalom to you"
record() { # title position colour second-line
  printf '[start:note]\r\ntime-created: 2026/01/01 10:00\r\nposition: %s\r\n' "$2"
  printf 'size: %d %d\r\ncolour: #%s\r\nvisible: yes\r\n' "$width" "$height" "$3"
  printf '[start:contents]\r\n#%s\r\n#%s\r\n[end:contents]\r\n[end:note]\r\n' "$1" "$4"
}
{
  printf '!Noterix: 1.06\r\n'
  record "Hello there" "100 100" FFFFCC "$hebrew"
  record "Paint me" "500 100" CCCCFF "in a colour of my own"
} >"$notes"

mixed() { note_window "Hello there"; }
painted() { note_window "Paint me"; }
picker() { xdotool search --onlyvisible --name "^Colour of the note$" 2>/dev/null | head -n1; }

# shot WINDOW FILE: the window as the screen shows it; sets WIDTH and HEIGHT.
shot() {
  timeout "$command_seconds" import -window "$1" "$2"
  cp "$2" "$shots/noterix-look-$(basename "$2")"
  eval "$(xdotool getwindowgeometry --shell "$1")"
}

# ink_rows FILE: the rows of the upper half of the note's text area (its
# lower $height pixels but the frame; the size grip is in the lower half)
# that hold dark pixels: "first last" of each run of them.
text_top() { echo $((HEIGHT - height - 2)); }
ink_rows() {
  convert "$1" -crop "$((WIDTH - 8))x$((height / 2))+4+$(text_top)" +repage -colorspace gray \
    -threshold 50% -negate -scale "1x$((height / 2))!" -threshold 0 txt:- |
    awk -F'[,:]' 'NR > 1 && /#FFFFFF|white/ { print $2 }' |
    awk 'NR == 1 || $1 != last + 1 { if (NR > 1) print first, last; first = $1 } { last = $1 }
         END { if (NR) print first, last }'
}
# ink_columns FILE FIRST LAST: "left right" of the dark pixels in those rows
# of the text area, in the note's own coordinates.
ink_columns() {
  local box
  box=$(convert "$1" -crop "$((WIDTH - 8))x$(($3 - $2 + 1))+4+$(($(text_top) + $2))" +repage \
    -colorspace gray -threshold 50% -negate -format "%@" info:)
  [[ $box =~ ^([0-9]+)x[0-9]+\+([0-9]+)\+ ]] || return 1
  echo $((BASH_REMATCH[2] + 4)) $((BASH_REMATCH[1] + BASH_REMATCH[2] + 4))
}

step "the notes open"
"$bin/Noterix" >"$work/noterix.txt" 2>&1 &
app_pid=$!
wait_for "the notes did not show" 60 'test -n "$(mixed)" -a -n "$(painted)"'
sleep 1

step "an English and a Hebrew paragraph, each at its own edge"
shot "$(mixed)" "$work/mixed.png"
mapfile -t lines < <(ink_rows "$work/mixed.png")
((${#lines[@]} == 2)) || fail "not two lines of text in the note: ${lines[*]:-none}"
read -r english_left english_right <<<"$(ink_columns "$work/mixed.png" ${lines[0]})" ||
  fail "no ink in the English line"
read -r hebrew_left hebrew_right <<<"$(ink_columns "$work/mixed.png" ${lines[1]})" ||
  fail "no ink in the Hebrew line"
echo "look e2e: English ink $english_left..$english_right, Hebrew $hebrew_left..$hebrew_right of $WIDTH"
((english_left < 16 && english_right < WIDTH / 2)) ||
  fail "the English line is not at the left: $english_left..$english_right of $WIDTH"
((hebrew_left > WIDTH / 3 && hebrew_right > WIDTH - 24)) ||
  fail "the Hebrew line is not at the right: $hebrew_left..$hebrew_right of $WIDTH"

# open_picker: the note's menu by Shift+F10, "Custom colour..." by its key.
open_picker() {
  local window
  window=$(painted)
  timeout 10 xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  sleep 0.5
  xdotool key shift+F10
  wait_for "Shift+F10 opened no menu" 30 keyboard_held
  xdotool key c
  wait_for "\"Custom colour...\" opened no colour picker" 30 'test -n "$(picker)"'
  sleep 0.5
}
# colour_in FILE: the note's colour, well inside its text area, below its text.
colour_in() {
  convert "$1" -format "%[pixel:p{$((WIDTH / 2)),$((HEIGHT - 30))}]" info:
}

step "the colour picker by the keyboard, put away by Escape"
shot "$(painted)" "$work/before.png"
before=$(colour_in "$work/before.png")
[[ $before == "srgb(204,204,255)" ]] || fail "the note shows $before, not its blue"
open_picker
shot "$(picker)" "$work/picker.png"
xdotool key Escape
wait_for "Escape did not close the colour picker" 30 'test -z "$(picker)"'
shot "$(painted)" "$work/after-escape.png"
[[ $(colour_in "$work/after-escape.png") == "$before" ]] || fail "Escape changed the note's colour"

step "a colour's code typed, and Enter"
open_picker
xdotool type --delay 40 '#3c78b4'
xdotool key Return
wait_for "Enter did not close the colour picker" 30 'test -z "$(picker)"'
sleep 0.5
shot "$(painted)" "$work/picked.png"
# Across the text area, corner to corner (the caption is a deeper shade).
for at in "$((WIDTH / 2)),$((HEIGHT - 30))" "$((WIDTH - 30)),$((HEIGHT / 2))" "8,$((HEIGHT - 12))"; do
  pixel=$(convert "$work/picked.png" -format "%[pixel:p{$at}]" info:)
  [[ $pixel == "srgb(60,120,180)" ]] || fail "the note shows $pixel at $at, not the colour picked"
done

step "what the notes file keeps"
timeout "$command_seconds" "$bin/Noterix" --quit >"$work/quit.txt" 2>&1 || fail "--quit failed"
wait_for "Noterix did not end at --quit" 60 '! kill -0 "$app_pid" 2>/dev/null'
wait "$app_pid" || fail "Noterix ended with status $?"
app_pid=
grep -aq $'^picked-colour: #3C78B4\r$' "$notes" || fail "the picked colour is not kept in the notes file"
grep -aq $'^colour: #CCE5FF\r$' "$notes" || fail "the colour line does not hold the picked colour's tint"
[[ $(grep -ac '^picked-colour:' "$notes") -eq 1 ]] || fail "a note the colour was not picked for has the line"
echo "look e2e: passed"
