#!/usr/bin/env bash
# A logout (SIGTERM), Ctrl+C in the terminal (SIGINT) and a closed terminal
# (SIGHUP) end the game as Quit does, wherever it is: in the menus, in a
# match and in the pause. Each time the game is gone within a second, its
# exit code is 0 and the settings it had are in WinZorbo.ini. Settings that
# cannot be kept are said at the start, on the screen and on standard error,
# once.
#   run_signals_e2e.sh BIN_DIR
set -euo pipefail

bin=$1
shots=
# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"

blank=$work/blank.png
convert -size 640x480 xc:black "$blank"

# Sends the signal and waits at most a second (and a little for a loaded
# machine under the sanitizers) for the game to end; its exit code in $rc.
end_by() {
  local signal=$1 what=$2 start end
  start=$(date +%s%N)
  kill "-$signal" "$game_pid"
  for _ in $(seq 50); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
  done
  end=$(date +%s%N)
  kill -0 "$game_pid" 2>/dev/null && fail "$what: still running after SIG$signal"
  rc=0
  wait "$game_pid" || rc=$?
  game_pid=
  echo "$what: SIG$signal ended the game in $(((end - start) / 1000000)) ms, exit code $rc"
  [[ $rc -eq 0 ]] || { cat "$dir/out.txt" >&2; fail "$what: exit code $rc after SIG$signal"; }
  grep -q 'language = en' "$dir/WinZorbo.ini" || fail "$what: the settings were not kept"
}

start_game() {
  dir=$(game_copy "$1")
  shift
  printf 'language = en\n[volume]\nvol0 = 200\n' >"$dir/WinZorbo.ini"
  export XMESSAGE_LOG=$dir/message.txt
  (cd "$work" && exec "$dir/WinZorbo" "$@") >"$dir/out.txt" 2>&1 &
  game_pid=$!
  find_window
}

# --- the menus: the music volume goes down by 8, then a logout ----------
start_game menus
picture=$work/menus-intro.png
wait_for_change "$blank" "$picture" 50000
tap space
sleep 1
tap space
main=$work/menus-main.png
wait_for_new_screen "$picture" "$main" 200
tap Down Down Return
options=$work/menus-options.png
wait_for_new_screen "$main" "$options"
tap Down Return
panel=$work/menus-panel.png
wait_for_new_screen "$options" "$panel"
# Each step moves the music's knob: the step has been taken when it shows.
knob=$panel
for step in 1 2; do
  tap Left
  wait_for_new_screen "$knob" "$work/menus-left$step.png" 10
  knob=$work/menus-left$step.png
done
end_by TERM "the volume panel"
grep -q 'vol0 = 192' "$dir/WinZorbo.ini" || { cat "$dir/WinZorbo.ini" >&2; fail "the new volume was lost"; }

# --- a match, and its pause -----------------------------------------------
for what in match pause; do
  start_game "$what" --play arena
  # Any key cuts the intro short; F8 saves the screen only in a match.
  rm -f "$work"/dump*.pcx
  for _ in $(seq 120); do
    [[ -e $work/dump00.pcx ]] && break
    alive "before the match"
    focus
    xdotool key F8
    sleep 0.25
  done
  [[ -e $work/dump00.pcx ]] || fail "$what: the match never started"
  if [[ $what == pause ]]; then
    shot "$work/before-pause.png"
    tap p
    paused=$work/paused.png
    wait_for_new_screen "$work/before-pause.png" "$paused" 200
    # The box holds the picture still.
    sleep 0.5
    shot "$work/still-paused.png"
    [[ $(differing "$paused" "$work/still-paused.png") -eq 0 ]] || fail "the pause does not hold"
    end_by HUP "the pause"
  else
    end_by INT "a match"
  fi
done

# --- settings that cannot be kept ------------------------------------------
dir=$(game_copy unkept)
mkdir "$dir/WinZorbo.ini" # a folder where the file would be
export XMESSAGE_LOG=$dir/message.txt
(cd "$work" && exec "$dir/WinZorbo") >"$dir/out.txt" 2>&1 &
game_pid=$!
find_window
language=$work/unkept-language.png
wait_for_new_screen "$blank" "$language" 20000
tap Down Return
box=$work/unkept-box.png
wait_for_new_screen "$language" "$box" 200
sleep 1
shot "$box"
tap space
sleep 0.5
picture=$work/unkept-after.png
wait_for_change "$box" "$picture" 2000
kill -TERM "$game_pid"
wait_for_exit "after the box"
[[ $rc -eq 0 ]] || fail "unkept settings: exit code $rc"
said=$(grep -c 'The settings cannot be saved:' "$dir/out.txt" || true)
[[ $said -eq 1 ]] || { cat "$dir/out.txt" >&2; fail "unkept settings said $said times on standard error"; }
grep -qF "WinZorbo: $dir/WinZorbo.ini: Is a directory" "$dir/out.txt" ||
  { cat "$dir/out.txt" >&2; fail "standard error does not name the file in the way"; }
echo "signals and unkept settings: ok"
