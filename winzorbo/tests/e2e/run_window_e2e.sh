#!/usr/bin/env bash
# The window at any size, under openbox on a screen of SIZE: Alt+Enter
# makes it cover the screen with the picture scaled by the largest whole
# number that fits and centred between black bars, every game pixel a
# square of the same colour as in the 640x480 window; Alt+Enter gives the
# window back; a window resized by hand keeps the picture's shape; F11 and
# the options menu's Screen line toggle too, and full screen is what the
# next start shows. With smooth scaling the picture fills the screen's
# height.
#   run_window_e2e.sh BIN_DIR SIZE (e.g. 1920x1080)
set -euo pipefail

bin=$1
screen_size=$2
shots=
# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"

screen_width=${screen_size%x*}
screen_height=${screen_size#*x}
openbox >"$work/openbox.txt" 2>&1 &
openbox_pid=$!
trap 'kill "$openbox_pid" 2>/dev/null || true; cleanup' EXIT
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

blank=$work/blank.png
convert -size 640x480 xc:black "$blank"
root_shot() { import -silent -window root "$1" 2>/dev/null; }
# settled PHOTOGRAPHER WHAT OUT: photographs into OUT with PHOTOGRAPHER (a
# function taking the file) until two photographs in a row are the same (and
# not all black): the scaled picture has been drawn.
settled() {
  local photographer=$1 what=$2 out=$3
  rm -f "$out"
  for _ in $(seq 400); do
    alive "waiting for the $what to settle"
    if "$photographer" "$out.next.png" && [[ $(colours "$out.next.png") -gt 1 ]]; then
      [[ -f $out && $(differing "$out" "$out.next.png") == 0 ]] && return 0
      cp "$out.next.png" "$out"
    fi
    sleep 0.1
  done
  fail "the $what never settled"
}
settled_root() { settled root_shot screen "$1"; }
settled_window() { settled shot window "$1"; }
size_of() { xdotool getwindowgeometry "$wid" | awk '/Geometry/ {print $2}'; }
# Waits up to 40 s for the window to have the size $1.
wait_for_size() {
  for _ in $(seq 400); do
    alive "waiting for the window at $1"
    [[ $(size_of) == "$1" ]] && return 0
    sleep 0.1
  done
  fail "the window is $(size_of), not $1"
}
# The part $2 (WxH+X+Y) of the picture $1, one colour: how many colours.
colours_in() { convert "$1" -crop "$2" +repage -format %k info:; }

# Checks that the screenshot $1 of a window WxH shows the game's picture
# $2 scaled by the whole number $3, centred, with black around it.
check_scaled() {
  local shot=$1 picture=$2 scale=$3 width=$4 height=$5
  local w=$((640 * scale)) h=$((480 * scale))
  local x=$(((width - w) / 2)) y=$(((height - h) / 2))
  convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -sample "640x480!" "$work/scaled-back.png"
  local off
  off=$(differing "$picture" "$work/scaled-back.png")
  echo "scaled ${scale}x at $x,$y in ${width}x${height}: $off pixels differ from the window's picture"
  [[ $off -eq 0 ]] || fail "the picture is not the window's, scaled ${scale}x at $x,$y"
  # Every game pixel is a square of one colour: blocks of scale x scale.
  convert "$work/scaled-back.png" -scale "${w}x${h}!" "$work/blocks.png"
  convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage "$work/picture-part.png"
  [[ $(differing "$work/blocks.png" "$work/picture-part.png") -eq 0 ]] ||
    fail "the scaled pixels are not whole squares"
  local bars=0
  ((x > 0)) && bars=$(colours_in "$shot" "${x}x${height}+0+0")$(colours_in "$shot" "${x}x${height}+$((x + w))+0")
  ((y > 0)) && bars=$bars$(colours_in "$shot" "${width}x${y}+0+0")$(colours_in "$shot" "${width}x${y}+0+$((y + h))")
  [[ $bars =~ ^1*$ ]] || fail "the bars beside the picture are not one colour"
  local corner
  corner=$(convert "$shot" -format '%[pixel:p{0,0}]' info:)
  [[ $x -eq 0 && $y -eq 0 ]] || [[ $corner == "black" || $corner == "srgb(0,0,0)" ]] ||
    fail "the bars are $corner, not black"
}

dir=$(game_copy window)
printf 'language = en\n' >"$dir/WinZorbo.ini"
export XMESSAGE_LOG=$dir/message.txt
start() {
  (cd "$work" && exec "$dir/WinZorbo") >"$dir/out.txt" 2>&1 &
  game_pid=$!
  find_window
}
start
intro=$work/intro.png
wait_for_change "$blank" "$intro" 50000
# A key ends each of the two intro pictures, as in the other tests.
tap space
sleep 1
tap space
main=$work/main.png
wait_for_new_screen "$intro" "$main" 200
size=$(identify -format '%wx%h' "$main")
[[ $size == 640x480 ]] || fail "the window starts at $size"

whole=$((screen_width / 640 < screen_height / 480 ? screen_width / 640 : screen_height / 480))

# --- Alt+Enter: full screen, scaled and centred -------------------------
tap alt+Return
wait_for_size "$screen_size"
full=$work/full.png
settled_root "$full"
check_scaled "$full" "$main" "$whole" "$screen_width" "$screen_height"
# Alt+Enter chose nothing in the menu: the picture is still the main menu.

# --- Alt+Enter again: the window as it was ------------------------------
tap alt+Return
wait_for_size 640x480
back=$work/back.png
settled_window "$back"
[[ $(differing "$main" "$back") -eq 0 ]] || fail "the window came back with another picture"

# --- a window resized by hand keeps the shape ---------------------------
xdotool windowsize "$wid" 1400 1000
wait_for_size 1400x1000
resized=$work/resized.png
settled_window "$resized"
check_scaled "$resized" "$main" 2 1400 1000
xdotool windowsize "$wid" 900 500
wait_for_size 900x500
settled_window "$resized"
check_scaled "$resized" "$main" 1 900 500
xdotool windowsize "$wid" 640 480
wait_for_size 640x480

# --- F11 toggles as well; the options menu's Screen line too ------------
tap F11
wait_for_size "$screen_size"
tap F11
wait_for_size 640x480
tap Down Down Return
options=$work/options.png
wait_for_new_screen "$main" "$options"
# Language, Volume, Controls, Players, Screen.
tap Down Down Down Down Return
wait_for_size "$screen_size"
# Back to the main menu and Quit: full screen is kept.
options_full=$work/options-full.png
settled_root "$options_full"
tap Escape
main_full=$work/main-full.png
for _ in $(seq 400); do
  settled_root "$main_full"
  [[ $(differing "$options_full" "$main_full") != 0 ]] && break
done
tap End Return
wait_for_exit "quitting in full screen"
[[ $rc -eq 0 ]] || fail "exit code $rc"
grep -A2 '^\[display\]' "$dir/WinZorbo.ini" | grep -q 'fullscreen = 1' ||
  fail "full screen was not kept: $(cat "$dir/WinZorbo.ini")"

# --- the next start is full screen; smooth scaling fills the height -----
sed -i 's/^scaling = sharp/scaling = smooth/' "$dir/WinZorbo.ini"
start
wait_for_size "$screen_size"
smooth=$work/smooth.png
settled_root "$smooth"
picture_width=$((screen_height * 640 / 480))
bar=$(((screen_width - picture_width) / 2))
echo "smooth: ${picture_width}x${screen_height} between bars of $bar"
[[ $(colours_in "$smooth" "$((bar - 1))x${screen_height}+0+0") -eq 1 ]] ||
  fail "smooth: the left bar is not one colour"
[[ $(colours_in "$smooth" "4x${screen_height}+$((bar + 2))+0") -gt 1 ]] ||
  fail "smooth: the picture does not start at $bar"
tap alt+Return
wait_for_size 640x480
kill -TERM "$game_pid"
wait_for_exit "SIGTERM"
grep -A2 '^\[display\]' "$dir/WinZorbo.ini" | grep -q 'fullscreen = 0' ||
  fail "the window was not kept: $(cat "$dir/WinZorbo.ini")"
echo "window: full screen, resizing and scaling as expected at $screen_size"
