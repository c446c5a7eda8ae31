# Sourced by the end-to-end tests: polling, and a private X server.
# The test defines fail() and sets $work first.

# Polls for a condition with a generous deadline (the machine may be busy).
# The condition is a command line, evaluated afresh each time.
wait_for() {
  wait_until "$2" "$3" || fail "$1"
}

# A click at a hand's pace: a second after the last one this script gave at
# the earliest. A hand takes longer than the double-click interval between
# two clicks that are not one double click, and Qt (6.8 at least) calls a
# press within that interval of the last one a double click whatever window
# either went to: on the tray icon, that makes a note instead of showing the
# notes list. A double click is one gesture: give it as its options.
#   hand_click WINDOW X Y BUTTON [XDOTOOL-CLICK-OPTION...]
hand_pause_us=1000000
last_click_us=0
hand_click() {
  local window=$1 x=$2 y=$3 button=$4
  shift 4
  local left=$((last_click_us + hand_pause_us - ${EPOCHREALTIME/[.,]/}))
  ((left <= 0)) || sleep "$((left / 1000000)).$(printf '%06d' $((left % 1000000)))"
  xdotool mousemove --window "$window" "$x" "$y" click "$@" "$button"
  last_click_us=${EPOCHREALTIME/[.,]/}
}

# The same, false when the time is up: for a test that looks at what came
# instead before it fails.
wait_until() {
  local seconds=$1 condition=$2
  local deadline=$((SECONDS + seconds))
  until eval "$condition"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# private_home: a home of the test's own under $work for the program:
# HOME, its Documents folder, XDG_CONFIG_HOME and a private XDG_RUNTIME_DIR,
# with settings that say it is not the first start (no How-to note, no login
# start). Sets notes to the notes file's path.
private_home() {
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
  mkdir -p "$HOME/Documents" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Tallowbrook"
  chmod 700 "$XDG_RUNTIME_DIR"
  notes=$HOME/Documents/Noterix.notes
  printf '[System]\nFirstRun=dword:0\n' >"$XDG_CONFIG_HOME/Tallowbrook/Noterix.conf"
}

# note_window TITLE: the shown window of the note whose caption shows TITLE.
note_window() {
  local w
  for w in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    is_note_window "$w" && echo "$w"
  done | head -n1
}

# is_note_window ID: whether the window is a note (its WM_WINDOW_ROLE), not
# a message, a dialog or the icon of the program.
is_note_window() {
  xprop -id "$1" WM_WINDOW_ROLE 2>/dev/null | grep -q '= "note"$'
}

# show_failure NAME [FILE...]: what a failing test leaves to look at: the
# screen as NAME-failure.png among the screenshots ($shots), and the logs in
# $work and the files named, each line marked with its file's name.
show_failure() {
  local name=$1 log
  shift
  [[ -n ${DISPLAY:-} ]] && import -window root "$shots/$name-failure.png" 2>/dev/null || true
  for log in "$work"/*.txt "$work"/*.jsonl "$@"; do
    [[ -f $log ]] && sed "s|^|  $(basename "$log"): |" "$log" >&2
  done
}

# keyboard_held: true while a client holds the keyboard, as an open menu
# does from a moment after it shows (on a loaded machine, a long one): keys
# typed before then go to whatever had the focus, and a later key picks the
# wrong item. Wait for it before typing into a menu. Needs $bin.
keyboard_held() { "$bin/noterix-keyboard-held"; }

# start_private_x WIDTHxHEIGHT: an Xvfb on a display number of its own
# choosing, so tests run side by side; sets DISPLAY and xvfb_pid. -noreset:
# a server resets when its last client leaves and refuses connections
# meanwhile.
# On a machine shared with other X servers (some in namespaces of their own,
# whose abstract sockets a lock file does not show), NOTERIX_E2E_DISPLAYS
# names the display numbers to use, e.g. "180 181 182".
start_private_x() {
  if [[ -n ${NOTERIX_E2E_DISPLAYS:-} ]]; then
    local number
    for number in $NOTERIX_E2E_DISPLAYS; do
      # A lock file: a server is there, or one is still ending.
      [[ -e /tmp/.X$number-lock ]] && continue
      Xvfb ":$number" -screen 0 "$1x24" -noreset -nolisten tcp 2>/dev/null &
      xvfb_pid=$!
      export DISPLAY=:$number
      local tries
      sleep 0.2 # a display already in use ends our server at once
      for tries in $(seq 50); do
        kill -0 "$xvfb_pid" 2>/dev/null || break
        if xdpyinfo >/dev/null 2>&1; then
          sleep 0.2
          kill -0 "$xvfb_pid" 2>/dev/null && return 0
          break
        fi
        sleep 0.1
      done
      kill "$xvfb_pid" 2>/dev/null || true
    done
    fail "no free display among $NOTERIX_E2E_DISPLAYS"
  fi
  Xvfb -displayfd 3 -screen 0 "$1x24" -noreset -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  wait_for "no X server" 30 'test -s "$work/display"'
  export DISPLAY=:$(cat "$work/display")
  wait_for "the X server does not answer" 30 'xdpyinfo >/dev/null 2>&1'
}

# start_window_manager: openbox on the private X server; sets wm_pid. On a
# loaded machine an openbox was seen never to take the screen; one that has
# ended is started again, and a failure shows what openbox said.
start_window_manager() {
  local attempt
  for attempt in 1 2 3; do
    openbox --sm-disable >"$work/openbox.txt" 2>&1 &
    wm_pid=$!
    local deadline=$((SECONDS + 40))
    while ((SECONDS < deadline)); do
      if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
        return 0
      fi
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.1
    done
    echo "openbox, attempt $attempt, did not take the screen; it said:" >&2
    sed 's/^/  openbox: /' "$work/openbox.txt" >&2
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
  done
  fail "openbox did not start"
}
