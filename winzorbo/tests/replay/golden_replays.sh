#!/usr/bin/env bash
# The physics, the creatures and the match rules as they were accepted: every
# shipped playfield in every style, played with the same random input, must
# print exactly what tests/golden holds (rockets and actors each frame, then
# the checksum over the state and the screen). A change that moves anything
# shows as a diff here; when it is meant, --accept writes the new outputs and
# the diff goes into the commit for review.
#   golden_replays.sh BIN_DIR GOLDEN_DIR MAPS_DIR [--accept]
set -euo pipefail
bin=$1
golden=$2
maps=$3
accept=${4:-}
work=$(mktemp -d /tmp/winzorbo-golden-XXXXXX)
trap 'rm -rf "$work"' EXIT

# A few hundred frames: long enough for shots, landings, bumpers and
# creatures to act, short enough that the files stay small.
replay_arguments=(--seed 7 --random 11 --frames 300 --actors)
failed=0
for map in "$maps"/*.map; do
  field=$(basename "$map" .map)
  for style in strict lenient bouncy; do
    name=$field-$style
    "$bin/zorbo-replay" "$field" --style "$style" "${replay_arguments[@]}" >"$work/$name.txt"
    if [[ $accept == --accept ]]; then
      gzip -n -9 <"$work/$name.txt" >"$golden/$name.txt.gz"
      echo "accepted $name"
    elif [[ ! -f $golden/$name.txt.gz ]]; then
      echo "FAIL: $name has no golden output (run with --accept to take one)" >&2
      failed=1
    elif ! gzip -dc "$golden/$name.txt.gz" | cmp -s - "$work/$name.txt"; then
      echo "FAIL: $name differs from its golden output:" >&2
      diff <(gzip -dc "$golden/$name.txt.gz") "$work/$name.txt" | head -n 12 >&2 || true
      failed=1
    fi
  done
done
exit $failed
