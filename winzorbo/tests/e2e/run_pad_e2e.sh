#!/usr/bin/env bash
# A gamepad all the way, without a key: a pad plugged in while the intro
# plays is found; its stick and buttons go through
# the menus; Options > Players puts player 1 on the pad, named as its maker
# names it; the pad flies a match against the computer, sends the round box
# away with A, ends the match with Back, chooses Menu on the results and
# Quit in the main menu, and the game ends with exit code 0.
# The pad is a stand-in preloaded into the game (fake_pad.cpp), driven
# through files.
#   run_pad_e2e.sh BIN_DIR FAKE_PAD_LIBRARY TEXT_LINE [SCREENSHOT_DIR]
set -euo pipefail

bin=$1
fake_pad=$(realpath "$2")
text_line=$(realpath "$3")
shots=${4:-}
# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"

pads=$work/pads
mkdir -p "$pads"
: >"$pads/js0.events"
export WINZORBO_FAKE_PADS=$pads
pad_name="Zorbo Test Pad"

# The stand-in is no sanitized library and comes before the sanitizer's
# own runtime, which is fine for a library that only answers for devices.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

dir=$(game_copy pad)
# Player 2 is the computer; player 1 starts on the keyboard.
printf 'language = en\n[players]\npilot2 = easy\n' >"$dir/WinZorbo.ini"
export XMESSAGE_LOG=$dir/message.txt
(cd "$work" && LD_PRELOAD=$fake_pad exec "$dir/WinZorbo") >"$dir/out.txt" 2>&1 &
game_pid=$!
find_window

event() { printf '%s\n' "$*" >>"$pads/js0.events"; }
# A button pressed and let go, a stick pushed and let go: as a player does,
# each held for a moment longer than the game's 20 ms look.
button() {
  event "button $1 1"
  sleep 0.15
  event "button $1 0"
  sleep 0.15
}
stick() {
  event "axis $1 $2"
  sleep 0.15
  event "axis $1 0"
  sleep 0.15
}
a() { button 0; }
b() { button 1; }
down() { stick 1 32767; }
up() { stick 1 -32767; }
right() { stick 0 32767; }

blank=$work/blank.png
convert -size 640x480 xc:black "$blank"
intro=$work/intro.png
wait_for_change "$blank" "$intro" 50000

# Plugged in now: the game looks for new pads once a second and opens it.
printf '%s\n' "$pad_name" >"$pads/js0.name"
for _ in $(seq 100); do
  [[ -e $pads/js0.seen ]] && break
  sleep 0.1
done
[[ -e $pads/js0.seen ]] || fail "the game never looked at the pad plugged in"

# True when picture $1 shows text $2 in the game's font centred on row $3,
# as a menu draws its lines: every pixel the font sets in the line's colour,
# no other pixel there in it.
text_shown() {
  local picture=$1 line=$2 y=$3 width height first colour
  read -r width height < <("$text_line" "$bin" "$line" "$work/line.pbm")
  convert "$picture" -crop "${width}x${height}+$((320 - width / 2))+$y" +repage "$work/line.png"
  # The first pixel the font sets gives the colour the line is drawn in.
  first=$(awk 'NR > 2 { for (i = 1; i <= NF; i++) if ($i == 1) { print i - 1, NR - 3; exit } }' \
    "$work/line.pbm")
  colour=$(convert "$work/line.png" -format "%[pixel:p{${first% *},${first#* }}]" info:)
  # Through a colour of its own, as the line's may be black or white.
  convert "$work/line.png" -fill '#010203' -opaque "$colour" -fill white +opaque '#010203' \
    -fill black -opaque '#010203' "$work/line-seen.pbm"
  [[ $(differing "$work/line-seen.pbm" "$work/line.pbm") -eq 0 ]]
}

# Photographs the window into $1 until it shows text $2 on row $3, for up
# to 40 s: the screen a press leads to has been drawn.
wait_for_text() {
  local out=$1 line=$2 y=$3
  for _ in $(seq 200); do
    alive "waiting for \"$line\""
    shot "$out" && text_shown "$out" "$line" "$y" && return 0
    sleep 0.2
  done
  fail "\"$line\" never showed"
}

# The intro's pictures go by on their own (a press could land on either
# side of their end); then the main menu. Its lines start on row 180.
wait_for_text "$work/main.png" "Play alone" 200

# Options (the third item), then Players (the fourth).
down
down
a
wait_for_text "$work/options.png" "Language" 180
down
down
down
a
players=$work/players.png
wait_for_text "$players" "Player 1: keyboard" 180
text_shown "$players" "Player 2: computer, easy" 200 || fail "the players menu does not show the computer"
a
on_pad=$work/players-pad.png
wait_for_text "$on_pad" "Player 1: $pad_name" 180

# Back, back to the main menu; Play (two items up), Strict (the third
# style), the first playfield (under the four random choices and the line).
b
wait_for_text "$work/options-again.png" "Language" 180
b
wait_for_text "$work/main-again.png" "Play alone" 200
up
up
a
wait_for_text "$work/styles.png" "Strict" 220
down
down
a
fields=$work/fields.png
# Eleven playfields make the playfield menu a long one, from row 80.
wait_for_text "$fields" "Every playfield in turn" 140
for _ in 1 2 3 4 5; do down; done
a
start=$work/match-start.png
wait_for_change "$fields" "$start" 20000

# Thrust held on the pad: player 1's view (the left) follows the rocket up,
# until the rock or the computer ends the round and the round box comes.
left_view() { convert "$1" -crop 300x480+0+0 +repage "$2"; }
left_view "$start" "$work/left-start.png"
event "button 0 1"
flying=$work/flying.png
for _ in $(seq 100); do
  alive "while the pad flies"
  shot "$flying" && left_view "$flying" "$work/left-flying.png" &&
    [[ $(differing "$work/left-start.png" "$work/left-flying.png") -gt 5000 ]] && break
  sleep 0.1
done
[[ $(differing "$work/left-start.png" "$work/left-flying.png") -gt 5000 ]] ||
  fail "player 1's view did not follow the rocket the pad flies"
box=$work/round-box.png
round_over=
for _ in $(seq 200); do
  alive "waiting for the round box"
  if shot "$box" && { text_shown "$box" "You win the round!" 180 ||
    text_shown "$box" "The computer wins the round!" 180; }; then
    round_over=1
    break
  fi
  sleep 0.2
done
# Let go of thrust a moment before pressing A, as a player's thumb does.
event "button 0 0"
sleep 0.3
[[ -n $round_over ]] || fail "no round box while the pad flew"

# A sends the box away and the next round starts.
a
next_round=$work/next-round.png
wait_for_change "$box" "$next_round" 2000
# Back ends the match: the results.
button 6
results=$work/results.png
wait_for_results "$results"
# Menu (right of Play again) leads back to the playfields; B to the main
# menu, B again to Quit there, and A.
right
a
wait_for_text "$work/fields-after.png" "Every playfield in turn" 140
b
wait_for_text "$work/main-after.png" "Play alone" 200
b
a
wait_for_exit "after Quit by pad"
[[ $rc -eq 0 ]] || { cat "$dir/out.txt" >&2; fail "exit code $rc after Quit by pad"; }
grep -q 'left1 = 1100' "$dir/WinZorbo.ini" || { cat "$dir/WinZorbo.ini" >&2; fail "player 1's pad was not kept"; }

if [[ -n $shots ]]; then
  mkdir -p "$shots"
  cp "$on_pad" "$shots/pad-players.png"
  cp "$box" "$shots/pad-round-box.png"
  cp "$results" "$shots/pad-results.png"
  cp "$work/fields-after.png" "$shots/pad-after-results.png"
fi
echo "winzorbo pad e2e: all passed"
