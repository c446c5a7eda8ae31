#!/usr/bin/env bash
# Noterix there after login, under a private X server with openbox and
# trayer: the first start writes the autostart entry, which desktop-file-
# validate accepts and whose Exec and TryExec name the program; a real
# autostart runner (dex, as a login runs ~/.config/autostart) starts Noterix
# from it; unticking "Start Noterix when I log in" in the options removes it,
# so that the next login starts nothing, and ticking it writes it back.
#   noterix_autostart_e2e.sh BIN_DIR SCREENSHOT_DIR
set -euo pipefail

bin=$1
shots=$2
mkdir -p "$shots"
work=$(mktemp -d /tmp/noterix-autostart-XXXXXX)
xvfb_pid= tray_pid= wm_pid= app_pid=

cleanup() {
  # A copy the login started is no child of ours: asked to end.
  [[ -n ${DISPLAY:-} ]] && timeout 10 "$bin/Noterix" --quit >/dev/null 2>&1 || true
  for pid in $app_pid $tray_pid $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -n ${DISPLAY:-} ]] && import -window root "$shots/noterix-autostart-failure.png" 2>/dev/null || true
  [[ -f $entry ]] && sed 's/^/  entry: /' "$entry" >&2
  for log in "$work"/*.txt; do
    [[ -f $log ]] && sed "s|^|  $(basename "$log" .txt): |" "$log" >&2
  done
  exit 1
}

# shellcheck source=private_x.sh
source "$(dirname "$0")/private_x.sh"
# shellcheck source=private_desktop.sh
source "$(dirname "$0")/private_desktop.sh"
start_private_x 1280x1024

# A home never used by Noterix: this is its first start. No session bus, and
# no system-wide autostart folder for the runner to start things from.
unset DBUS_SESSION_BUS_ADDRESS
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
export XDG_CONFIG_DIRS=$work/system-config
mkdir -p "$HOME/Documents" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_DIRS"
chmod 700 "$XDG_RUNTIME_DIR"
entry=$XDG_CONFIG_HOME/autostart/org.noterix.Noterix.desktop

start_private_desktop

windows() { xdotool search --onlyvisible --classname '^noterix$' 2>/dev/null || true; }
# Every command that could block runs under a deadline, and each step says
# where it is, so that a test stopped from outside shows where it stood.
step() { echo "autostart e2e: $*"; }
command_seconds=30
running() { timeout "$command_seconds" "$bin/Noterix" --save >/dev/null 2>&1; } # answered by a running copy
# Some copy holds the notes' lock: running, or still ending after --quit
# (it stops answering before it saves and lets go of the lock).
holding() {
  local lock
  for lock in "$XDG_RUNTIME_DIR"/*.lock; do
    [[ -e $lock ]] || continue
    timeout "$command_seconds" flock --nonblock "$lock" true || return 0
  done
  return 1
}
quit() {
  timeout "$command_seconds" "$bin/Noterix" --quit >>"$work/quit.txt" 2>&1 || fail "--quit failed"
  wait_for "Noterix did not end at --quit" 60 '! holding'
  if [[ -n $app_pid ]]; then
    wait_for "the started Noterix did not end at --quit" 60 '! kill -0 "$app_pid" 2>/dev/null'
    wait "$app_pid" || fail "Noterix ended with status $?"
    app_pid=
  fi
}
# The runner a login uses: every entry of the autostart folders, as GNOME.
log_in() {
  timeout "$command_seconds" dex --autostart --environment GNOME >>"$work/dex.txt" 2>&1 ||
    fail "dex failed or did not end"
}
# Ticks or unticks the login start in the options, by the keyboard, and OK.
toggle_login_start() {
  wait_for "the icon never came into the tray" 60 find_icon
  local before
  before=$(windows | sort)
  xdotool mousemove --window "$icon" $((ICON_WIDTH / 2)) $((ICON_HEIGHT / 2)) click 3
  wait_for "no menu after a right click" 30 'test "$(windows | sort)" != "$before" && keyboard_held'
  xdotool key o
  options=
  wait_for "Options... did not open the options dialog" 30 \
    'options=$(xdotool search --onlyvisible --name "^Noterix Options$" 2>/dev/null | head -n1); test -n "$options"'
  timeout 10 xdotool windowactivate --sync "$options" 2>/dev/null || xdotool windowfocus "$options"
  sleep 0.3 # the dialog has the keyboard
  timeout "$command_seconds" import -window root "$shots/noterix-autostart-options-$1.png"
  # The shortcut presses the box at once and lets it go 100 ms later; OK
  # must come after that.
  xdotool key alt+l sleep 1 key Return
  wait_for "OK did not close the options dialog" 30 \
    '! xdotool search --onlyvisible --name "^Noterix Options$" >/dev/null 2>&1'
}

# --- the first start writes the entry --------------------------------------
step "the first start"
"$bin/Noterix" >"$work/first.txt" 2>&1 &
app_pid=$!
wait_for "the first start wrote no autostart entry" 60 'test -s "$entry"'
timeout "$command_seconds" desktop-file-validate "$entry" >"$work/validate.txt" 2>&1 || fail "the entry is not valid"
program=$(readlink -f "$bin/Noterix")
grep -qx "Exec=$program" "$entry" || fail "Exec does not name $program"
grep -qx "TryExec=$program" "$entry" || fail "TryExec does not name $program"
grep -qx 'X-GNOME-Autostart-enabled=true' "$entry" || fail "not enabled for GNOME"
grep -q '^Hidden' "$entry" && fail "the entry is hidden"
wait_for "the first start shows no note" 60 'test "$(windows | wc -l)" -ge 2'
quit

# --- a login starts Noterix from it ----------------------------------------
step "a login with the entry"
log_in
wait_for "the login did not start Noterix" 60 running
wait_for "the login's Noterix has no icon" 60 find_icon
# The first run is over: the login's start writes no entry of its own; what
# follows is the options' doing.
toggle_login_start off
wait_for "unticking did not remove the entry" 30 '! test -e "$entry"'
quit

# --- with the option off, a login starts nothing -----------------------------
step "a login without the entry"
log_in
sleep 3 # the time a started copy would take to answer; nothing may answer
running && fail "a login started Noterix with the option off"

# --- ticked again, the entry comes back and starts Noterix -----------------
step "the option ticked again"
"$bin/Noterix" >"$work/third.txt" 2>&1 &
app_pid=$!
wait_for "Noterix did not start" 60 running
toggle_login_start on
wait_for "ticking did not write the entry" 30 'test -s "$entry"'
timeout "$command_seconds" desktop-file-validate "$entry" || fail "the entry written again is not valid"
quit
step "a login with the entry written again"
log_in
wait_for "the login did not start Noterix again" 60 running
quit
echo "autostart e2e: passed"
