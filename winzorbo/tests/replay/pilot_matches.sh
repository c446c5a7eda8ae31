#!/usr/bin/env bash
# Headless matches of the computer pilot through zorbo-replay --pilots:
# the output's form, the same match for the same seed, a pilot that moves
# its rocket only through the four input bits (its recorded bits replayed
# give the same match), normal scoring against an idle rocket within two
# minutes on every shipped playfield in every style, and hard beating easy.
#   pilot_matches.sh BIN_DIR MAPS_DIR
set -euo pipefail
bin=$1
maps=$2
work=$(mktemp -d /tmp/winzorbo-pilots-XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
replay() {
  "$bin/zorbo-replay" "$@"
}
score() { # the last line's two points
  awk '/^score / {print $2, $3}' "$1"
}
two_minutes=4000 # frames of 30 ms

# The form: rounds as they end, crashes, the checksum, then the score.
replay arena --pilots normal,idle --seed 3 --frames $two_minutes >"$work/a.txt"
[[ $(tail -n1 "$work/a.txt") =~ ^score\ [0-9]+\ [0-9]+$ ]] || fail "the last line is not the score"
[[ $(tail -n2 "$work/a.txt" | head -n1) =~ ^checksum\ [0-9a-f]{16}$ ]] ||
  fail "the checksum is not just before the score"
grep -qE '^crashes [0-9]+ [0-9]+$' "$work/a.txt" || fail "no crashes line"
# Each round line adds a point (both, when both rockets go down at once) and
# the last one stands at the final score.
read -r a b < <(score "$work/a.txt")
awk -v a="$a" -v b="$b" '
  /^round / {
    if ($(NF-1) < p || $NF < q || $(NF-1) + $NF <= p + q) bad = 1
    p = $(NF-1); q = $NF; n += 1
  }
  END { exit bad || n == 0 || p != a || q != b }' "$work/a.txt" ||
  fail "the round lines do not add up to the score $a $b"

# The same seed, the same match; another seed, another one.
replay arena --pilots normal,idle --seed 3 --frames $two_minutes >"$work/b.txt"
cmp -s "$work/a.txt" "$work/b.txt" || fail "two runs with the same seed differ"
replay lagoon --pilots easy,normal --seed 3 --frames 600 >"$work/c.txt"
replay lagoon --pilots easy,normal --seed 4 --frames 600 >"$work/d.txt"
cmp -s "$work/c.txt" "$work/d.txt" && fail "the seed changed nothing"

# Only the four bits: what both pilots flew, recorded and played back as
# input files, is the same match to the last pixel.
for style in strict bouncy; do
  replay twobase --pilots hard,normal --style "$style" --seed 5 --frames 1500 \
    --record "$work/flown.txt" >"$work/flown-out.txt"
  replay twobase --pilots "$work/flown.txt,$work/flown.txt" --style "$style" --seed 5 \
    --frames 1500 >"$work/replayed-out.txt"
  diff <(grep -v '^crashes' "$work/flown-out.txt") <(grep -v '^crashes' "$work/replayed-out.txt") ||
    fail "$style: the recorded bits do not give the pilots' match"
  awk '$1 < 0 || $1 > 15 || $2 < 0 || $2 > 15 {bad = 1} END {exit bad}' "$work/flown.txt" ||
    fail "a recorded input is not four bits"
done

# Normal scores against a rocket nobody flies, flags included, within two
# minutes of play on every playfield and in every style.
for map in "$maps"/*.map; do
  field=$(basename "$map" .map)
  for style in strict lenient bouncy; do
    replay "$field" --pilots normal,idle --style "$style" --seed 1 --frames $two_minutes \
      >"$work/alone.txt"
    read -r a b < <(score "$work/alone.txt")
    [[ $a -ge 1 ]] || fail "$field $style: normal did not score in two minutes against idle"
  done
done

# An aim it never flies is no progress: hard, bouncing on the ground beside
# a rocket nobody flies with a heading that would hit, once stayed there for
# the rest of the match (one point of three on these seeds).
three_minutes=6000
for seed in 2 3; do
  replay arena --pilots hard,idle --style bouncy --seed "$seed" --frames $three_minutes \
    >"$work/beside.txt"
  read -r a b < <(score "$work/beside.txt")
  [[ $a -ge 3 ]] || fail "arena bouncy seed $seed: hard scored $a of 3 in three minutes against idle"
done

# Hard against easy over a few seeds on every playfield: hard takes most of
# the rounds (the full table of 20 seeds each is in the notes of the change).
hard=0
easy=0
for map in "$maps"/*.map; do
  field=$(basename "$map" .map)
  for seed in 1 2; do
    style=$([[ $seed -eq 1 ]] && echo lenient || echo strict)
    replay "$field" --pilots hard,easy --style "$style" --seed "$seed" --frames $two_minutes \
      >"$work/duel.txt"
    read -r a b < <(score "$work/duel.txt")
    hard=$((hard + a))
    easy=$((easy + b))
  done
done
[[ $((hard * 100)) -ge $((70 * (hard + easy))) ]] ||
  fail "hard took $hard of $((hard + easy)) rounds against easy"

rc=0
replay arena --pilots normal >/dev/null 2>&1 || rc=$?
[[ $rc -eq 2 ]] || fail "--pilots with one pilot gave exit code $rc"
rc=0
replay arena --pilots normal,idle --random 3 >/dev/null 2>&1 || rc=$?
[[ $rc -eq 2 ]] || fail "--pilots with --random gave exit code $rc"
echo "pilots: hard took $hard of $((hard + easy)) rounds against easy"
