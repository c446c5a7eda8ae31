#!/usr/bin/env bash
# Noterix on desktops other than openbox with trayer, each a private X server:
#   bare   no window manager and no tray: the notes show at once, a later
#          start's --new-note makes a note in the running copy, and a tray
#          started 40 s later gets the icon;
#   sni    openbox and a StatusNotifierItem host (gtk-sni-tray-standalone in
#          a session bus of its own): a middle click on the icon makes a
#          note, a right click shows the whole menu (DBusMenu) and its Exit
#          ends the program;
#   sigterm SIGTERM while the notes cannot be saved: ended within 2 s, a
#          recovery file holding every note, named by the next start, which
#          brings them back;
#   typing a save fails while a note is being typed into: the message comes
#          at once above the note, the keyboard stays with the note, no
#          keystroke is lost; SIGTERM while it shows ends within 2 s, saved.
#   desktops_e2e.sh BIN_DIR SCREENSHOT_DIR [bare|sni|sigterm|typing]...
set -euo pipefail

bin=$1
shots=$2
shift 2
parts=("$@")
((${#parts[@]})) || parts=(bare sni sigterm typing)
mkdir -p "$shots"
here=$(dirname "$0")

for part in "${parts[@]}"; do
  case $part in
  sni)
    # The session bus is the part's own; the panel finds it there.
    dbus-run-session -- bash "$here/desktop_part.sh" "$bin" "$shots" sni
    ;;
  bare | sigterm | typing)
    env -u DBUS_SESSION_BUS_ADDRESS bash "$here/desktop_part.sh" "$bin" "$shots" "$part"
    ;;
  *)
    echo "desktops_e2e: no part '$part'" >&2
    exit 2
    ;;
  esac
done
echo "desktops e2e: passed (${parts[*]})"
