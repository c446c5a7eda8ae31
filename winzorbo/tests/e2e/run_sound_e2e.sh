#!/usr/bin/env bash
# The game's sound as it leaves Allegro's mixer, caught by ALSA in a file:
# a volley of hits over the music never clips, and a stopped sound fades
# instead of clicking.
#   run_sound_e2e.sh BIN_DIR SOUND_MIX_CHECK
set -euo pipefail

bin=$1
check=$2
shots=
# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"

# ALSA reads ~/.asoundrc: the default device converts whatever Allegro
# plays to 32 kHz signed 16-bit stereo and writes it to a file, without a
# sound card.
for what in burst stops; do
  home=$work/$what
  mkdir -p "$home"
  cat >"$home/.asoundrc" <<ALSA
pcm.!default {
  type plug
  slave { pcm "to_file"; format S16_LE; channels 2; rate 32000 }
}
pcm.to_file {
  type file
  slave.pcm "null"
  file "$home/out.raw"
  format "raw"
}
ALSA
  # Allegro unloads its ALSA module before the leak check, which then finds
  # the module's own blocks without a name to suppress them by; the sound
  # layer's leaks are the unit tests' to find.
  (unset WINZORBO_SOUND && HOME=$home ASAN_OPTIONS=detect_leaks=0 \
    "$check" "$bin" "$home/out.raw" "$what") ||
    fail "$what: the sound that came out is wrong"
done
echo "sound mixing: ok"
