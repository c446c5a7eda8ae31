#!/usr/bin/env bash
# The computer pilot's tables over headless matches (zorbo-replay --pilots),
# every playfield in every style, SEEDS seeds a cell:
#   hard:easy, hard:normal   rounds won by each side (target 5, 3 minutes)
#   hard alone               matches where hard reaches 3 points against a
#                            rocket nobody flies within 3 minutes
#   novice:easy              rounds of the scripted newcomer against easy
#   pace easy, normal        seconds a point against a rocket nobody flies
#                            (flag playfields)
#   pilot_tables.sh BIN_DIR MAPS_DIR [SEEDS]
set -euo pipefail
bin=$1
maps=$2
seeds=${3:-20}
three_minutes=6000 # frames of 30 ms
work=$(mktemp -d /tmp/winzorbo-tables-XXXXXX)
trap 'rm -rf "$work"' EXIT

# One match a line: field style pilots seed target
jobs=$work/jobs.txt
: >"$jobs"
for map in "$maps"/*.map; do
  field=$(basename "$map" .map)
  for style in strict lenient bouncy; do
    for seed in $(seq "$seeds"); do
      for pilots in hard,easy hard,normal novice,easy; do
        echo "$field $style $pilots $seed 5" >>"$jobs"
      done
      for pilots in hard,idle easy,idle normal,idle; do
        echo "$field $style $pilots $seed 3" >>"$jobs"
      done
    done
  done
done

play() {
  local field=$1 style=$2 pilots=$3 seed=$4 target=$5
  "$bin/zorbo-replay" "$field" --style "$style" --pilots "$pilots" --seed "$seed" \
    --target "$target" --frames "$three_minutes" |
    awk -v k="$field $style $pilots" '
      /^round / {last = $6 + 0}
      /^score / {print k, $2, $3, last}'
}
export -f play
export bin three_minutes
xargs -P 2 -L 1 bash -c 'play "$@"' _ <"$jobs" >"$work/results.txt"

# field style pilots a b last-round-frame
echo "| playfield | style | hard:easy | hard:normal | hard 3 in 3 min | novice:easy | pace easy | pace normal |"
echo "|---|---|---|---|---|---|---|---|"
awk -v seeds="$seeds" '
  { key = $1 " " $2; fields[key] = 1
    a[key, $3] += $4; b[key, $3] += $5
    if ($3 == "hard,idle" && $4 >= 3) alone[key] += 1
    if ($3 ~ /,idle$/ && $4 > 0) { t[key, $3] += $6 * 0.03; n[key, $3] += $4 } }
  function share(k, p,   s) {
    s = a[k, p] + b[k, p]
    return s ? sprintf("%d:%d (%d %%)", a[k, p], b[k, p], 100 * a[k, p] / s) : "0:0"
  }
  function pace(k, p) { return n[k, p] ? sprintf("%.0f s", t[k, p] / n[k, p]) : "-" }
  END {
    for (k in fields) {
      split(k, part, " ")
      printf "| %s | %s | %s | %s | %d/%d | %s | %s | %s |\n", part[1], part[2],
        share(k, "hard,easy"), share(k, "hard,normal"), alone[k], seeds,
        share(k, "novice,easy"), pace(k, "easy,idle"), pace(k, "normal,idle")
    }
  }' "$work/results.txt" | sort
