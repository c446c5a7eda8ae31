#!/usr/bin/env bash
# Two running copies of Noterix, each with a home of its own, kept together
# by a small sync tool that copies each saved notes file to the other side
# by a temporary file and a rename. A note is typed into on one side, then
# the other, for a few rounds; each side merges what lands through its
# folder watch. At the end both files hold every word, and both copies
# logged their merges.
#   noterix_sync_e2e.sh BIN_DIR SCREENSHOT_DIR
set -euo pipefail

bin=$1
shots=$2
mkdir -p "$shots"
work=$(mktemp -d /tmp/noterix-sync-e2e-XXXXXX)
xvfb_pid= tray_pid= wm_pid= pid_a= pid_b= sync_pid=

cleanup() {
  for pid in $sync_pid $pid_a $pid_b $tray_pid $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -n ${DISPLAY:-} ]] && import -window root "$shots/noterix-sync-failure.png" 2>/dev/null || true
  for side in a b; do
    [[ -f $work/$side/Documents/Noterix.notes ]] &&
      sed "s/^/  $side notes: /" "$work/$side/Documents/Noterix.notes" >&2
    [[ -f $work/$side.txt ]] && sed "s/^/  $side: /" "$work/$side.txt" >&2
  done
  exit 1
}

# shellcheck source=private_x.sh
source "$(dirname "$0")/private_x.sh"
# shellcheck source=private_desktop.sh
source "$(dirname "$0")/private_desktop.sh"
start_private_x 1280x1024
unset DBUS_SESSION_BUS_ADDRESS
start_private_desktop

# Both sides start from the same file: one note, shown.
shared='!Noterix: 1.06\r\n[start:note]\r\nposition: 300 300\r\nsize: 240 120\r\nvisible: yes\r\nguid: 0123456789abcdef0123456789abcdef\r\n[start:contents]\r\n#Shared\r\n[end:contents]\r\n[end:note]\r\n'
start_side() { # start_side NAME: sets pid_NAME
  local home=$work/$1
  mkdir -p "$home/Documents" "$home/.config/Tallowbrook" "$home/runtime"
  chmod 700 "$home/runtime"
  printf '[System]\nFirstRun=dword:0\n' >"$home/.config/Tallowbrook/Noterix.conf"
  printf "$shared" >"$home/Documents/Noterix.notes"
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home/runtime \
    NOTERIX_AUTOSAVE_MS=500 "$bin/Noterix" >"$work/$1.txt" 2>&1 &
  eval "pid_$1=$!"
}
start_side a
start_side b
note_window() { # note_window PID: the note window of that copy
  local w
  for w in $(xdotool search --all --onlyvisible --pid "$1" --classname '^noterix$' 2>/dev/null); do
    if [[ $(xdotool getwindowgeometry --shell "$w" | sed -n 's/^HEIGHT=//p') -gt 60 ]]; then
      echo "$w"
      return
    fi
  done
}
wait_for "side a shows no note" 30 'test -n "$(note_window $pid_a)"'
wait_for "side b shows no note" 30 'test -n "$(note_window $pid_b)"'

# The sync tool: whichever file changed since it last looked goes to the
# other side, by a temporary file renamed into place.
sync_tool() {
  local last= a b
  while :; do
    a=$(md5sum <"$work/a/Documents/Noterix.notes" | cut -c1-32)
    b=$(md5sum <"$work/b/Documents/Noterix.notes" | cut -c1-32)
    if [[ $a != "$b" ]]; then
      if [[ $a != "$last" ]]; then
        cp "$work/a/Documents/Noterix.notes" "$work/b/Documents/.sync.tmp"
        mv "$work/b/Documents/.sync.tmp" "$work/b/Documents/Noterix.notes"
        last=$a
      elif [[ $b != "$last" ]]; then
        cp "$work/b/Documents/Noterix.notes" "$work/a/Documents/.sync.tmp"
        mv "$work/a/Documents/.sync.tmp" "$work/a/Documents/Noterix.notes"
        last=$b
      fi
    else
      last=$a
    fi
    sleep 0.2
  done
}
sync_tool &
sync_pid=$!

type_into() { # type_into PID WORD: types at the end of that side's note
  local window
  window=$(note_window "$1")
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  xdotool mousemove --window "$window" 60 60 click 1
  xdotool key --window "$window" ctrl+End
  xdotool type --window "$window" --delay 20 " $2"
}
both_have() { grep -q "$1" "$work/a/Documents/Noterix.notes" && grep -q "$1" "$work/b/Documents/Noterix.notes"; }

rounds=3
for round in $(seq 1 $rounds); do
  type_into "$pid_a" "apple$round"
  wait_for "apple$round never reached both sides" 20 "both_have apple$round"
  type_into "$pid_b" "banana$round"
  wait_for "banana$round never reached both sides" 20 "both_have banana$round"
done
import -window root "$shots/noterix-sync.png" 2>/dev/null || true

for side in a b; do
  grep -q '^Noterix: merged .*Noterix.notes: 0 added, 1 changed' "$work/$side.txt" ||
    fail "side $side logged no merge of the other side's text"
done
kill "$sync_pid"
sync_pid=
kill -TERM "$pid_a" "$pid_b"
wait_for "the copies did not end" 20 '! kill -0 $pid_a 2>/dev/null && ! kill -0 $pid_b 2>/dev/null'
pid_a= pid_b=
for side in a b; do
  file=$work/$side/Documents/Noterix.notes
  for round in $(seq 1 $rounds); do
    grep -q "apple$round" "$file" || fail "apple$round lost on side $side"
    grep -q "banana$round" "$file" || fail "banana$round lost on side $side"
  done
  [[ $(grep -c '^\[start:note\]' "$file") -eq 1 ]] || fail "side $side has more than the one note"
done
echo "PASS: $rounds rounds on two running copies"
