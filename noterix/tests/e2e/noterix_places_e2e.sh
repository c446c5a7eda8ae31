#!/usr/bin/env bash
# Notes keep their places whatever the window system reports. Three notes at
# places and sizes of their own open, as a person sees them, exactly there:
# each window's top-left corner at the stored place and its text area at the
# stored size (the window larger by the same frame for every note). After a
# start and --quit, the saved places and sizes are the ones stored before,
# byte for byte. Then a drag by the caption moves a note, and only that
# note's place changes in the file. Run on a bare X server, under openbox,
# and under weston's Xwayland when weston is installed (there weston places
# the windows itself: the notes are then only required to be spread out,
# and the file still unchanged).
#   noterix_places_e2e.sh BIN_DIR SCREENSHOT_DIR
set -euo pipefail

bin=$1
shots=$2
mkdir -p "$shots"
work=$(mktemp -d /tmp/noterix-places-XXXXXX)
xvfb_pid= wm_pid= app_pid= weston_pid=

cleanup() {
  for pid in $app_pid $wm_pid $weston_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($session): $*" >&2
  [[ -n ${DISPLAY:-} ]] && import -window root "$shots/noterix-places-failure.png" 2>/dev/null || true
  [[ -f $notes ]] && tr -d '\r' <"$notes" | sed 's/^/  notes: /' >&2
  [[ -f $work/out.txt ]] && sed 's/^/  noterix: /' "$work/out.txt" >&2
  [[ -f $work/weston.log ]] && tail -n 20 "$work/weston.log" | sed 's/^/  weston: /' >&2
  exit 1
}

# shellcheck source=private_x.sh
source "$(dirname "$0")/private_x.sh"

session=setup
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
notes=$HOME/Documents/Noterix.notes

# The stored notes: x y width height, each shown.
places=("120 140 240 180" "520 200 200 150" "300 520 320 110")
write_notes() {
  rm -rf "$HOME"
  mkdir -p "$HOME/Documents" "$XDG_CONFIG_HOME/Tallowbrook" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  printf '[System]\nFirstRun=dword:0\n' >"$XDG_CONFIG_HOME/Tallowbrook/Noterix.conf"
  {
    printf '!Noterix: 1.06\r\n'
    local i=0 place
    for place in "${places[@]}"; do
      read -r x y w h <<<"$place"
      printf '[start:note]\r\nposition: %s %s\r\nsize: %s %s\r\nvisible: yes\r\n' "$x" "$y" "$w" "$h"
      printf 'guid: {0000000%d-1111-2222-3333-444444444444}\r\n' "$i"
      printf '[start:contents]\r\nNote %d\r\n[end:contents]\r\n[end:note]\r\n' "$i"
      i=$((i + 1))
    done
  } >"$notes"
}

# Each note's place and size as the file has them, one note a line.
stored() { tr -d '\r' <"$notes" | grep -E '^(position|size):' | paste -d' ' - - | sed 's/position: //; s/size: //'; }

note_windows() { xdotool search --onlyvisible --classname '^noterix$' 2>/dev/null | sort -n || true; }
# x y width height of a window, as the X server has it on the screen.
outer() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}

start_noterix() {
  "$bin/Noterix" >"$work/out.txt" 2>&1 &
  app_pid=$!
  wait_for "the three notes did not show" 60 'test "$(note_windows | wc -l)" -ge 3'
  sleep 1 # the window manager's last word on where they are
}

quit_noterix() {
  timeout 30 "$bin/Noterix" --quit || fail "Noterix --quit failed"
  wait_for "Noterix did not end at --quit" 60 '! kill -0 "$app_pid" 2>/dev/null'
  wait "$app_pid" || fail "Noterix ended with status $?"
  app_pid=
}

# Every stored note has a window at its place whose frame around the text
# area is the same for all of them. Where the compositor places the windows
# itself, only that every note shows: weston's Xwayland keeps every X frame
# at 0,0 and the note at an offset inside it, so X cannot tell where a person
# sees it (that offset is what older versions saved as the note's place).
check_windows() {
  local exact=$1 frame= place
  for place in "${places[@]}"; do
    read -r x y w h <<<"$place"
    local found=
    for window in $(note_windows); do
      read -r wx wy ww wh <<<"$(outer "$window")"
      if [[ $exact == yes ]]; then
        ((wx == x && wy == y)) || continue
        local this="$((ww - w)) $((wh - h))"
        ((ww - w >= 0 && ww - w <= 40 && wh - h >= 0 && wh - h <= 80)) ||
          fail "the note stored at $x,$y as ${w}x$h shows as a ${ww}x$wh window"
        [[ -z $frame || $frame == "$this" ]] ||
          fail "the note at $x,$y has a frame of $this where another has $frame"
        frame=$this
      fi
      found=$window
    done
    [[ -n $found ]] || fail "no note window at $x,$y; windows: $(for w in $(note_windows); do outer "$w"; done | tr '\n' ';')"
  done
}

run_session() {
  session=$1
  local exact=$2
  write_notes
  local before
  before=$(stored)
  start_noterix
  import -window root "$shots/noterix-places-$session.png" 2>/dev/null || true
  check_windows "$exact"
  quit_noterix
  [[ $(stored) == "$before" ]] ||
    fail "a start and --quit changed the places: before $(echo "$before" | tr '\n' ';') after $(stored | tr '\n' ';')"
  echo "$session: places shown and kept"
}

# A drag by the caption is the person's move: that note's place changes, the
# others' stay.
drag_one() {
  write_notes
  local before
  before=$(stored)
  start_noterix
  local window=
  for w in $(note_windows); do
    read -r wx wy _ _ <<<"$(outer "$w")"
    ((wx == 120 && wy == 140)) && window=$w
  done
  [[ -n $window ]] || fail "no note at 120,140 to drag"
  xdotool mousemove --window "$window" 60 6 mousedown 1 sleep 0.3 \
    mousemove_relative --sync 30 20 sleep 0.5 mousemove_relative --sync 10 10 sleep 0.5 mouseup 1
  moved() { read -r MX MY _ _ <<<"$(outer "$window")"; ((MX != 120 || MY != 140)); }
  wait_for "a drag on the caption did not move the note" 30 moved
  quit_noterix
  local after
  after=$(stored)
  [[ $(echo "$after" | sed -n 2,3p) == "$(echo "$before" | sed -n 2,3p)" ]] ||
    fail "notes nobody moved changed place: $(echo "$after" | tr '\n' ';')"
  read -r sx sy sw sh <<<"$(echo "$after" | head -n1)"
  ((sx == MX && sy == MY && sw == 240 && sh == 180)) ||
    fail "the dragged note is at $MX,$MY but stored as $sx $sy $sw $sh"
  echo "$session: a drag by the caption is stored, the other places kept"
}

start_private_x 1280x1024
run_session "bare X" yes
start_window_manager
run_session openbox yes
drag_one
kill "$wm_pid"
wait "$wm_pid" 2>/dev/null || true
wm_pid=

if command -v weston >/dev/null && [[ -e /usr/lib/x86_64-linux-gnu/libweston-10/xwayland.so || -n $(compgen -G '/usr/lib/*/libweston-*/xwayland.so') ]]; then
  # weston names the X display it starts for Xwayland in its log.
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  mkdir -p "$XDG_RUNTIME_DIR" /tmp/.X11-unix
  chmod 700 "$XDG_RUNTIME_DIR"
  weston --backend=headless-backend.so --xwayland --width=1280 --height=1024 \
    --socket=noterix-places-$$ --log="$work/weston.log" >/dev/null 2>&1 &
  weston_pid=$!
  wait_for "weston did not start Xwayland" 60 'grep -q "xserver listening on display" "$work/weston.log"'
  DISPLAY=$(grep -o 'xserver listening on display :[0-9]*' "$work/weston.log" | tail -n1 | awk '{print $NF}')
  export DISPLAY WAYLAND_DISPLAY=noterix-places-$$
  run_session "weston with Xwayland" no
else
  echo "weston with Xwayland: not installed, not run"
fi
