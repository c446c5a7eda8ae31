#!/usr/bin/env bash
# One part of desktops_e2e.sh, on a private X server of its own.
#   desktop_part.sh BIN_DIR SCREENSHOT_DIR bare|sni
set -euo pipefail

bin=$1
shots=$2
part=$3
work=$(mktemp -d /tmp/noterix-desktop-e2e-XXXXXX)
xvfb_pid= wm_pid= tray_pid= app_pid=

cleanup() {
  for pid in $app_pid $tray_pid $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
  # Noterix saves as it ends: let it finish before its home goes.
  [[ -z $app_pid ]] || wait "$app_pid" 2>/dev/null || true
  rm -rf "$work" || true
}
trap cleanup EXIT

fail() {
  echo "FAIL ($part): $*" >&2
  [[ -n ${DISPLAY:-} ]] && import -window root "$shots/desktops-$part-failure.png" 2>/dev/null || true
  [[ -f $work/out.txt ]] && sed 's/^/  noterix: /' "$work/out.txt" >&2
  [[ -f $work/panel.txt ]] && tail -5 "$work/panel.txt" | sed 's/^/  panel: /' >&2
  [[ -f $work/openbox.txt ]] && tail -5 "$work/openbox.txt" | sed "s/^/  openbox: /" >&2
  exit 1
}
# A command that fails outside a check ends the part (set -e): it says which,
# where a loaded machine once ended it with no word.
trap 'fail "line $LINENO: \"$BASH_COMMAND\" ended with status $?"' ERR

# shellcheck source=private_x.sh
source "$(dirname "$0")/private_x.sh"
start_private_x 1280x1024

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME/Documents" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

windows() { xdotool search --onlyvisible --classname '^noterix$' 2>/dev/null | sort -n || true; }
# Note windows: those of the note's role (not a message box, not the icon).
notes() {
  local w
  for w in $(windows); do
    is_note_window "$w" && echo "$w"
  done
  return 0
}
note_count() { notes | wc -l; }
now_ms() { date +%s%3N; }

# How long the end after SIGTERM may take. A question holding it up would
# hold it for ever; the end itself takes about a second in this sanitizer
# build, and more when the tests share a loaded machine. The time it took is
# printed; how fast the shipped program ends is a benchmark's matter.
end_seconds=15

start_noterix() {
  "$bin/Noterix" >"$work/out.txt" 2>&1 &
  app_pid=$!
}

case $part in
bare)
  # No window manager, no tray: the first-run note shows at once (how soon
  # is noterix-bench's figure; this build runs under the sanitizers).
  started=$(now_ms)
  start_noterix
  wait_for "no note shown without a tray" 30 'test "$(note_count)" -ge 1'
  echo "bare: the first note was shown $(($(now_ms) - started)) ms after the start"
  kill -0 "$app_pid" || fail "Noterix ended without a tray"
  # Every command stays within reach: a later start's --new-note.
  before=$(note_count)
  timeout 30 "$bin/Noterix" --new-note || fail "Noterix --new-note failed"
  wait_for "--new-note made no note in the running copy" 30 'test "$(note_count)" -gt "$before"'
  # So is the icon's menu, on every note's title strip: its Hide all (the
  # last item's submenu, by keyboard) hides the notes, a plain start shows them.
  shown=$(note_count)
  open_windows() { windows | wc -l; }
  count=$(open_windows)
  xdotool mousemove --window "$(notes | head -n1)" 100 8 click 3
  wait_for "no menu on the title strip" 30 'test "$(open_windows)" -gt "$count" && keyboard_held'
  count=$(open_windows)
  xdotool key Up Right
  wait_for "the title strip's menu has no Noterix submenu" 30 'test "$(open_windows)" -gt "$count"'
  import -window root "$shots/desktops-bare-caption-menu.png"
  xdotool key h
  wait_for "Hide all on the title strip's menu hid nothing" 30 'test "$(note_count)" -eq 0'
  timeout 30 "$bin/Noterix" || fail "a plain start of Noterix failed"
  wait_for "a plain start did not show the notes again" 30 'test "$(note_count)" -eq "$shown"'
  # A tray that comes 40 s later gets the icon.
  sleep 40
  kill -0 "$app_pid" || fail "Noterix ended while waiting for a tray"
  trayer --edge bottom --align right --widthtype pixel --width 120 --height 32 \
    --SetDockType false --transparent false >"$work/panel.txt" 2>&1 &
  tray_pid=$!
  panel() { xdotool search --onlyvisible --classname '^panel$' 2>/dev/null | head -n1; }
  wait_for "trayer did not start" 30 'test -n "$(panel)"'
  embedded() { xwininfo -tree -id "$(panel)" | grep -q '("Noterix" "Noterix")'; }
  wait_for "the icon never came to the tray that appeared later" 30 embedded
  import -window root "$shots/desktops-bare-late-tray.png"
  ;;
sni)
  start_window_manager
  start_panel() {
    gtk-sni-tray-standalone --watcher --bottom --end >>"$work/panel.txt" 2>&1 &
    tray_pid=$!
    panel_starts=$((${panel_starts:-0} + 1))
  }
  start_panel
  items() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
      org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
      string:RegisteredStatusNotifierItems 2>/dev/null | grep -c 'string "' || true
  }
  watcher() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.kde.StatusNotifierWatcher 2>/dev/null |
      grep -q 'boolean true'
  }
  # Now and then the panel ends at once, racing its own watcher onto the
  # bus ("Pattern match failure" in its log); a person would start it again,
  # and so does this, three times at most.
  panel_up() {
    watcher && return 0
    if ! kill -0 "$tray_pid" 2>/dev/null && ((panel_starts < 3)); then
      wait "$tray_pid" || true
      start_panel
    fi
    return 1
  }
  wait_for "no StatusNotifierItem watcher" 30 panel_up
  printf '[System]\nFirstRun=dword:0\n' >"$XDG_CONFIG_HOME/Noterix.conf.tmp"
  mkdir -p "$XDG_CONFIG_HOME/Tallowbrook"
  mv "$XDG_CONFIG_HOME/Noterix.conf.tmp" "$XDG_CONFIG_HOME/Tallowbrook/Noterix.conf"
  start_noterix
  wait_for "the icon was not registered with the watcher" 30 'test "$(items)" -ge 1'
  bar=$(xdotool search --onlyvisible --classname '^gtk-sni-tray-standalone$' | tail -n1)
  eval "$(xdotool getwindowgeometry --shell "$bar" | sed 's/^/BAR_/')"
  # The icon sits at the bar's right end.
  icon_x=$((BAR_X + BAR_WIDTH - 15)) icon_y=$((BAR_Y + BAR_HEIGHT / 2))
  sleep 1 # the panel draws the icon
  # Another program the user was just working in has the keyboard.
  xmessage -geometry +400+300 "another program" &
  other_pid=$!
  other() { xdotool search --onlyvisible --classname '^xmessage$' 2>/dev/null | head -n1; }
  wait_for "xmessage did not show" 30 'test -n "$(other)"'
  xdotool mousemove --window "$(other)" 5 5 click 1
  wait_for "the other program did not get the keyboard" 30 \
    'test "$(xdotool getwindowfocus 2>/dev/null)" = "$(other)"'
  xdotool mousemove "$icon_x" "$icon_y" click 2
  wait_for "a middle click made no note" 30 'test "$(note_count)" -eq 1'
  # The click came over D-Bus, with no X time: the new note still gets the
  # keyboard, and what is typed next is in it.
  made=$(notes | head -n1)
  wait_for "the note made by a middle click did not get the keyboard" 30 \
    'test "$(xdotool getwindowfocus 2>/dev/null)" = "$made"'
  xdotool type --delay 20 "typed after a middle click"
  kill "$other_pid"
  # The right click: the panel shows our menu; its last item is Exit.
  before=$(xdotool search --onlyvisible --name '' 2>/dev/null | wc -l)
  xdotool mousemove "$icon_x" "$icon_y" click 3
  wait_for "a right click showed no menu" 30 \
    'test "$(xdotool search --onlyvisible --name "" 2>/dev/null | wc -l)" -gt "$before" && keyboard_held'
  sleep 0.5 # painted
  import -window root "$shots/desktops-sni-menu.png"
  xdotool key Up Return
  wait_for "Exit from the panel's menu did not end Noterix" 30 '! kill -0 "$app_pid" 2>/dev/null'
  wait "$app_pid" || fail "Noterix ended with status $?"
  app_pid=
  tr -d '\r' <"$HOME/Documents/Noterix.notes" | grep -qx '#typed after a middle click' ||
    fail "the words typed into the new note were not saved at Exit"
  ;;
sigterm)
  # SIGTERM while the notes cannot be saved: no question holds the end up,
  # the program ends, and a recovery file holds every note.
  export XDG_STATE_HOME=$work/home/.local/state
  start_noterix
  wait_for "no note shown" 30 'test "$(note_count)" -ge 1'
  timeout 30 "$bin/Noterix" --new-note || fail "Noterix --new-note failed"
  wait_for "--new-note made no note" 30 'test "$(note_count)" -eq 2'
  typed=$(notes | tail -n1)
  xdotool windowfocus --sync "$typed" 2>/dev/null || true
  xdotool type --window "$typed" --delay 20 "recover me"
  # The notes folder becomes a file: every save fails from now on.
  mv "$HOME/Documents" "$HOME/Documents.gone"
  touch "$HOME/Documents"
  sent=$(now_ms)
  kill -TERM "$app_pid"
  wait_for "Noterix did not end within $end_seconds s of SIGTERM" "$end_seconds" \
    '! kill -0 "$app_pid" 2>/dev/null'
  echo "sigterm: ended $(($(now_ms) - sent)) ms after SIGTERM"
  app_pid=
  recovery=$(ls "$XDG_STATE_HOME"/noterix/recovery-*.notes 2>/dev/null | head -n1)
  [[ -n $recovery ]] || fail "no recovery file in $XDG_STATE_HOME/noterix"
  grep -q '^#recover me' "$recovery" || fail "the typed note is not in the recovery file"
  grep -q '^#Noterix - How to Use' "$recovery" || fail "the first note is not in the recovery file"
  grep -q "kept in $recovery" "$work/out.txt" || fail "the end did not say where the notes were kept"
  # The next start says where they are, and brings them back.
  rm "$HOME/Documents"
  mv "$HOME/Documents.gone" "$HOME/Documents"
  before=$(windows | wc -l)
  start_noterix
  wait_for "the next start did not say where the notes were kept" 30 \
    'xdotool search --onlyvisible --name "^Noterix$" >/dev/null 2>&1'
  wait_for "the kept notes did not come back" 30 'test "$(note_count)" -eq 2'
  import -window root "$shots/desktops-recovered.png"
  ;;
typing)
  # A save fails while a note is being typed into: the message comes at
  # once, above the note, but the keyboard stays with the note and not one
  # keystroke goes astray. SIGTERM while it is showing ends the program, the
  # notes saved.
  start_window_manager
  export NOTERIX_AUTOSAVE_MS=500
  start_noterix
  wait_for "no note shown" 30 'test "$(note_count)" -ge 1'
  timeout 30 "$bin/Noterix" --new-note || fail "Noterix --new-note failed"
  wait_for "--new-note made no note" 30 'test "$(note_count)" -eq 2'
  note=$(notes | tail -n1)
  xdotool windowactivate --sync "$note" 2>/dev/null || xdotool windowfocus --sync "$note"
  # From now on every save fails.
  mv "$HOME/Documents" "$HOME/Documents.gone"
  touch "$HOME/Documents"
  message() { xdotool search --onlyvisible --name '^Noterix problem' 2>/dev/null | head -n1; }
  typed="every word of this reaches the note, message or not"
  came=
  for ((i = 0; i < ${#typed}; i++)); do
    xdotool type --delay 0 "${typed:i:1}"
    if [[ -z $came && -n $(message) ]]; then
      came=$i
      echo "typing: the message came after $i of ${#typed} characters"
    fi
    sleep 0.1
  done
  [[ -n $came ]] || wait_for "no message about the failing save" 30 'test -n "$(message)"'
  shown=$(message)
  [[ $(xdotool getactivewindow 2>/dev/null) == "$note" ]] ||
    fail "the message took the keyboard from the note"
  # Above the note: later in the window manager's stacking order.
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  position() {
    local i=0 w
    for w in $stacking; do
      ((w == $1)) && echo "$i"
      i=$((i + 1))
    done
  }
  (($(position "$shown") > $(position "$note"))) || fail "the message is under the note"
  # And beside it, not over the text being typed.
  eval "$(xdotool getwindowgeometry --shell "$note" | sed 's/^/NOTE_/')"
  eval "$(xdotool getwindowgeometry --shell "$shown" | sed 's/^/MESSAGE_/')"
  if ((MESSAGE_X < NOTE_X + NOTE_WIDTH && NOTE_X < MESSAGE_X + MESSAGE_WIDTH &&
    MESSAGE_Y < NOTE_Y + NOTE_HEIGHT && NOTE_Y < MESSAGE_Y + MESSAGE_HEIGHT)); then
    fail "the message covers the note being typed into"
  fi
  [[ $(xdotool search --onlyvisible --name '^Noterix problem' | wc -l) -eq 1 ]] ||
    fail "the failing save was told more than once"
  import -window root "$shots/desktops-typing-message.png"
  # Saving can work again; SIGTERM while the message is still up.
  rm "$HOME/Documents"
  mv "$HOME/Documents.gone" "$HOME/Documents"
  sent=$(now_ms)
  kill -TERM "$app_pid"
  wait_for "Noterix did not end within $end_seconds s of SIGTERM with a message showing" \
    "$end_seconds" \
    '! kill -0 "$app_pid" 2>/dev/null'
  echo "typing: ended $(($(now_ms) - sent)) ms after SIGTERM, the message showing"
  app_pid=
  tr -d '\r' <"$HOME/Documents/Noterix.notes" | grep -qx "#$typed" ||
    fail "keystrokes were lost: the note is not \"$typed\""
  ;;
esac
echo "desktop part $part: passed"
