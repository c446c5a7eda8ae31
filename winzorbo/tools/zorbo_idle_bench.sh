#!/usr/bin/env bash
# How much of a core the game uses while nobody plays: in the main menu and
# on the results screen, against the peer cave-flyer (luola, installed by
# scripts/setup) idling in its own menu, each measured over the same span
# in the same run on a private X server.
#   zorbo-idle-bench [BIN_DIR] [SECONDS]
set -euo pipefail

usage="usage: zorbo-idle-bench [BIN_DIR] [SECONDS]
Per cent of a core WinZorbo (from BIN_DIR, default this script's folder)
uses in its menu and on its results screen, beside luola in its menu, each
over SECONDS (default 10) on a private X server."
for argument in "$@"; do
  case $argument in
    --help)
      echo "$usage"
      exit 0
      ;;
    --version)
      # The build puts the game's version here.
      echo "zorbo-idle-bench (WinZorbo) @WINZORBO_VERSION@"
      exit 0
      ;;
    -*)
      echo "zorbo-idle-bench: unknown option '$argument'" >&2
      echo "$usage" >&2
      exit 2
      ;;
  esac
done
if [[ -n ${2:-} && ! ${2} =~ ^[1-9][0-9]*$ ]]; then
  echo "zorbo-idle-bench: SECONDS must be a whole number above 0, not '$2'" >&2
  exit 2
fi

bin=${1:-$(dirname "$(readlink -f "$0")")}
span=${2:-10}
work=$(mktemp -d /tmp/zorbo-idle-bench-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export WINZORBO_SOUND=none SDL_AUDIODRIVER=dummy

ticks=$(getconf CLK_TCK)
# Processor time (user + system) of a process and its threads, in ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Per cent of one core that process used over the span.
measure() {
  local pid=$1 before after
  before=$(cpu_ticks "$pid")
  sleep "$span"
  after=$(cpu_ticks "$pid")
  awk -v d=$((after - before)) -v t="$ticks" -v s="$span" 'BEGIN { printf "%.2f", 100 * d / t / s }'
}
keys() {
  xdotool search --sync --onlyvisible --name "$1" windowfocus --sync >/dev/null 2>&1 || true
  shift
  xdotool key --delay 300 "$@"
}

runs=0
game() {
  runs=$((runs + 1))
  local dir=$work/game$runs
  mkdir -p "$dir"
  cp -r "$bin/WinZorbo" "$bin/Zorbo.dat" "$bin/text.txt" "$bin/credits.txt" "$bin/scn" "$dir/"
  printf 'language = en\n' >"$dir/WinZorbo.ini"
  (cd "$work" && exec "$dir/WinZorbo" "$@") >/dev/null 2>&1 &
  pids+=($!)
  game_pid=$!
  sleep 3
}

game
keys '^WinZorbo$' space space
sleep 2
menu=$(measure "$game_pid")
kill "$game_pid"

game --play twobase
keys '^WinZorbo$' space space
sleep 3
keys '^WinZorbo$' Escape
sleep 2
results=$(measure "$game_pid")
kill "$game_pid"

peer=missing
luola=$(PATH=$PATH:/usr/games command -v luola || true)
if [[ -n $luola ]]; then
  (cd "$work" && exec "$luola") >/dev/null 2>&1 &
  pids+=($!)
  peer_pid=$!
  sleep 5
  peer=$(measure "$peer_pid")
fi

ratio() { [[ $peer == missing ]] && echo "-" || awk -v a="$1" -v b="$peer" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
printf '%-28s %12s %12s %8s\n' "idle, % of a core over ${span}s" WinZorbo luola ratio
printf '%-28s %12s %12s %8s\n' "main menu" "$menu" "$peer" "$(ratio "$menu")"
printf '%-28s %12s %12s %8s\n' "results screen" "$results" "$peer" "$(ratio "$results")"
[[ $peer == missing ]] && echo "luola is missing: scripts/setup installs it" || true
