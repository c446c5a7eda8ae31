#!/usr/bin/env bash
# Draws docs/noterix-beside-xpad.png: a Noterix note (left) and an xpad pad
# (right) with the same text, each at 200 by 150, on a private X server with
# openbox, as a person sees them. Run it again after a change to the note's
# look; it needs xpad (scripts/setup installs it).
#   beside-xpad.sh [BIN_DIR]      (default: build/release/bin)
set -euo pipefail
# shellcheck source=../scripts/standard_options.sh
source "$(dirname "$0")/../scripts/standard_options.sh"
answer_standard_options "$0" "$@"
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../../build/release/bin}
out=$here/noterix-beside-xpad.png
command -v xpad >/dev/null || {
  echo "beside-xpad: xpad is not installed (scripts/setup installs it)" >&2
  exit 1
}
work=$(mktemp -d /tmp/noterix-beside-xpad-XXXXXX)
xvfb_pid= wm_pid= ours_pid= theirs_pid=
cleanup() {
  for pid in $ours_pid $theirs_pid $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
  [[ -z $ours_pid ]] || wait "$ours_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "beside-xpad: $*" >&2
  exit 1
}
# shellcheck source=../tests/e2e/private_x.sh
source "$here/../tests/e2e/private_x.sh"
unset DBUS_SESSION_BUS_ADDRESS
start_private_x 480x200
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
wait_for "openbox did not start" 30 \
  'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
xsetroot -solid '#4a6a8a' # a desktop's colour, not the X server's black

lines=("Buy milk and bread" "Call Anna at five" "Return the library books")
width=200 height=150 top=25

# xpad: one pad with the text, read from its folder at the start.
xpad_home=$work/xpad
mkdir -p "$xpad_home/.config/xpad"
printf 'tray_enabled 0\n' >"$xpad_home/.config/xpad/default-style"
printf '%s\n' "${lines[@]}" >"$xpad_home/.config/xpad/content-100000"
printf 'width %d\nheight %d\nx 260\ny %d\nfollow_font 1\nfollow_color 1\nsticky 0\nhidden 0\ncontent content-100000\n' \
  "$width" "$height" "$top" >"$xpad_home/.config/xpad/info-100000"
HOME=$xpad_home XDG_CONFIG_HOME=$xpad_home/.config xpad >/dev/null 2>&1 &
theirs_pid=$!

# Noterix: a new note, the same text typed into it.
ours_home=$work/noterix
mkdir -p "$ours_home/Documents" "$ours_home/.config/Tallowbrook" "$ours_home/runtime"
chmod 700 "$ours_home/runtime"
printf '[System]\nFirstRun=dword:0\n' >"$ours_home/.config/Tallowbrook/Noterix.conf"
HOME=$ours_home XDG_CONFIG_HOME=$ours_home/.config XDG_RUNTIME_DIR=$ours_home/runtime \
  "$bin/Noterix" --new-note >/dev/null 2>&1 &
ours_pid=$!
note() { xdotool search --onlyvisible --classname '^noterix$' 2>/dev/null | head -n1; }
wait_for "no Noterix note" 30 'test -n "$(note)"'
wait_for "no xpad pad" 30 'xdotool search --onlyvisible --classname "^xpad$" >/dev/null 2>&1'
ours=$(note)
xdotool windowsize "$ours" "$width" "$height" windowmove "$ours" 20 "$top"
xdotool windowactivate --sync "$ours" 2>/dev/null || xdotool windowfocus "$ours"
for line in "${lines[@]}"; do
  xdotool type --window "$ours" --delay 20 "$line"
  [[ $line == "${lines[-1]}" ]] || xdotool key --window "$ours" Return
done
sleep 1 # painted
import -window root "$out"
echo "beside-xpad: wrote $out"
