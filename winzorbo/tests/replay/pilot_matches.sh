#!/usr/bin/env bash
# Headless matches of the computer pilot through zorbo-replay --pilots:
# the output's form, the same match for the same seed, a pilot that moves
# its rocket only through the four input bits (its recorded bits replayed
# give the same match), normal scoring against an idle rocket within two
# minutes on every shipped playfield in every style, hard taking the flag
# from a rocket that never fires, the scripted newcomer winning rounds in
# the strict style, and hard beating easy.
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

# Hard reaches 3 points in three minutes against a rocket nobody flies, on
# matches where it once did not (one point of three):
# - arena bouncy: an aim it never flies is no progress; bouncing on the
#   ground beside the rocket with a heading that would hit, it stayed there;
# - winter lenient: a rocket that never fires is no reason to fight before
#   the flag; it shot the idle rocket down beside its base again and again.
three_minutes=6000
while read -r field style seed; do
  replay "$field" --pilots hard,idle --style "$style" --seed "$seed" --frames $three_minutes \
    </dev/null >"$work/alone3.txt"
  read -r a b < <(score "$work/alone3.txt")
  [[ $a -ge 3 ]] || fail "$field $style seed $seed: hard scored $a of 3 in three minutes against idle"
done <<'EOF_CASES'
arena bouncy 2
arena bouncy 3
winter lenient 1
winter lenient 4
EOF_CASES

# The scripted newcomer in the strict style: it flew level into the rock
# (or the ceiling) in every round against easy, five crashes of five. Now it
# catches a fall nose up, thrusts with the nose about where it wants and
# not level, and takes rounds.
replay arena --pilots novice,easy --style strict --seed 1 --target 5 --frames $three_minutes \
  >"$work/novice.txt"
read -r a b < <(score "$work/novice.txt")
read -r crashed _ < <(awk '/^crashes / {print $2, $3}' "$work/novice.txt")
[[ $a -ge 1 && $crashed -lt $((a + b)) ]] ||
  fail "arena strict: the novice took $a rounds of $((a + b)) from easy, $crashed of them crashes"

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
