#!/usr/bin/env bash
# The window's close button ends the game as Quit does: from inside the
# options, after the music volume went down, the game ends with exit code 0
# and the settings it had are written, player 2's controls among them, taken
# with Ctrl, Shift and Alt. This start looks for a sound device:
# where there is none, the game says so in one line and the sound library's
# own complaints stay off the terminal.
#   run_close_e2e.sh BIN_DIR CLOSE_WINDOW_TOOL
set -euo pipefail

bin=$1
close_window=$2
shots=
# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"

dir=$(game_copy close)
printf 'language = en\n' >"$dir/WinZorbo.ini"
export XMESSAGE_LOG=$dir/message.txt
(cd "$work" && unset WINZORBO_SOUND && exec "$dir/WinZorbo") >"$dir/out.txt" 2>&1 &
game_pid=$!
find_window

# The intro, cut short; then the main menu.
blank=$work/blank.png
convert -size 640x480 xc:black "$blank"
picture=$work/intro.png
wait_for_change "$blank" "$picture" 50000
tap space
sleep 1
tap space
main=$work/main.png
wait_for_new_screen "$picture" "$main" 200
# Options, the volume panel, music down by 8, out of the panel.
tap Down Down Return
options=$work/options.png
wait_for_new_screen "$main" "$options"
tap Down Return
panel=$work/panel.png
wait_for_new_screen "$options" "$panel"
tap Left Left Escape
sleep 0.5
# Controls, player 2 alone: Ctrl turns left, Escape keeps Right, Shift is
# thrust, Alt fires. Player 1's keys stay.
tap Down Return
controls=$work/controls.png
wait_for_new_screen "$panel" "$controls"
tap Down Return
sleep 0.5
tap Control_R
sleep 0.3
tap Escape
sleep 0.3
tap Shift_L
sleep 0.3
tap Alt_L
sleep 0.5
keys=$work/controls-after.png
shot "$keys"
[[ $(differing "$controls" "$keys") -gt 200 ]] || fail "the controls menu does not show the new keys"

"$close_window" "$wid" || fail "the close request was not sent"
wait_for_exit "after the close button"
[[ $rc -eq 0 ]] || { cat "$dir/out.txt" >&2; fail "exit code $rc after the close button"; }
for line in "language = en" "vol0 = 247" "vol1 = 255" "left1 = 1" "right1 = 4" "gas1 = 19" \
  "fire1 = 17" "right2 = 83"; do
  grep -qxF "$line" "$dir/WinZorbo.ini" || { cat "$dir/WinZorbo.ini" >&2; fail "WinZorbo.ini lacks '$line'"; }
done
# Either Ctrl, either Shift, Alt or AltGr, as the X server's keymap has them.
for pattern in "left2 = 11[78]" "gas2 = 11[56]" "fire2 = 1(19|20)"; do
  grep -qxE "$pattern" "$dir/WinZorbo.ini" || { cat "$dir/WinZorbo.ini" >&2; fail "WinZorbo.ini lacks '$pattern'"; }
done
if grep -q "ALSA" "$dir/out.txt"; then
  cat "$dir/out.txt" >&2
  fail "the sound library's messages reached the terminal"
fi
silent=$(grep -c "plays silently" "$dir/out.txt" || true)
[[ $silent -le 1 ]] || { cat "$dir/out.txt" >&2; fail "the silent start is told $silent times"; }
echo "winzorbo close e2e: all passed"
