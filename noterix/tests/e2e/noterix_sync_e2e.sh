#!/usr/bin/env bash
# Two running copies of Noterix, each with a home of its own, on one desktop
# (openbox, no tray), kept together by a small sync tool that works as
# Syncthing does: a saved notes file goes to the other side by a temporary
# file and a rename; when both sides saved since it last looked, the older
# version is kept as a conflict copy beside the file, on both sides.
# Round after round, each side gets a random edit (a word typed at the end of
# a note, at times the same note on both sides), a new note, or a deletion,
# made as a person makes them: keys typed into the note's window, a later
# start's --new-note, Alt+F4 and Yes. Each round ends when both files are the same.
# At the end every typed word is on both sides (unless its note was deleted),
# both files are the same and stay so (no saving back and forth), no
# conflict copy is left unmerged, and no more notes were marked "(changed
# elsewhere)" than there were edits of one note on both sides in one round.
#   noterix_sync_e2e.sh BIN_DIR SCREENSHOT_DIR [ROUNDS [SEED]]
set -euo pipefail

bin=$1
shots=$2
rounds=${3:-12}
seed=${4:-$((RANDOM * 32768 + RANDOM))}
mkdir -p "$shots"
work=$(mktemp -d /tmp/noterix-sync-e2e-XXXXXX)
xvfb_pid= wm_pid= pid_a= pid_b= sync_pid=

cleanup() {
  for pid in $sync_pid $pid_a $pid_b $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL (seed $seed): $*" >&2
  [[ -n ${DISPLAY:-} ]] && import -window root "$shots/noterix-sync-failure.png" 2>/dev/null || true
  for side in a b; do
    [[ -f $work/$side/Documents/Noterix.notes ]] &&
      tr -d '\r' <"$work/$side/Documents/Noterix.notes" | sed "s/^/  $side notes: /" >&2
    [[ -f $work/$side.txt ]] && sed "s/^/  $side: /" "$work/$side.txt" >&2
  done
  [[ -f $work/sync.txt ]] && sed 's/^/  sync tool: /' "$work/sync.txt" >&2
  exit 1
}

# shellcheck source=private_x.sh
source "$(dirname "$0")/private_x.sh"
start_private_x 1280x1024
unset DBUS_SESSION_BUS_ADDRESS
start_window_manager
echo "seed $seed, $rounds rounds"
RANDOM=$seed

notes_file() { echo "$work/$1/Documents/Noterix.notes"; }

# Both sides start from the same file: three notes, shown, far apart.
note_record() { # note_record X Y GUID TEXT
  printf '[start:note]\r\nposition: %s %s\r\nsize: 220 90\r\nvisible: yes\r\n' "$1" "$2"
  printf 'guid: %s\r\n[start:contents]\r\n%s\r\n[end:contents]\r\n[end:note]\r\n' "$3" "$4"
}
{
  printf '!Noterix: 1.06\r\n'
  note_record 100 100 0123456789abcdef0123456789abc001 '#first'
  note_record 700 100 0123456789abcdef0123456789abc002 '#second'
  note_record 400 600 0123456789abcdef0123456789abc003 '#third'
} >"$work/shared.notes"

side_env() { # side_env NAME: the environment of that side's copy
  local home=$work/$1
  echo HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/runtime"
}
start_side() { # start_side NAME: sets pid_NAME
  local home=$work/$1
  mkdir -p "$home/Documents" "$home/.config/Tallowbrook" "$home/runtime"
  chmod 700 "$home/runtime"
  printf '[System]\nFirstRun=dword:0\n' >"$home/.config/Tallowbrook/Noterix.conf"
  cp "$work/shared.notes" "$(notes_file "$1")"
  env $(side_env "$1") NOTERIX_AUTOSAVE_MS=500 "$bin/Noterix" >"$work/$1.txt" 2>&1 &
  eval "pid_$1=$!"
}
start_side a
start_side b

# The sync tool. It takes a copy of each file before looking at it, so a
# save landing meanwhile is seen next time rather than half copied.
sync_tool() {
  local last= a b stamp=0
  while :; do
    cp "$(notes_file a)" "$work/a.snap" 2>/dev/null || true
    cp "$(notes_file b)" "$work/b.snap" 2>/dev/null || true
    a=$(md5sum <"$work/a.snap" | cut -c1-32)
    b=$(md5sum <"$work/b.snap" | cut -c1-32)
    if [[ $a != "$b" ]]; then
      if [[ $a != "$last" && $b != "$last" && -n $last ]]; then
        # Both saved: a's wins, b's becomes a conflict copy on both sides.
        stamp=$((stamp + 1))
        local copy=Noterix.sync-conflict-20261213-00000$stamp-BBBBBBB.notes
        cp "$work/b.snap" "$work/b/Documents/.syncthing.tmp"
        mv "$work/b/Documents/.syncthing.tmp" "$work/b/Documents/$copy"
        cp "$work/b.snap" "$work/a/Documents/.syncthing.tmp"
        mv "$work/a/Documents/.syncthing.tmp" "$work/a/Documents/$copy"
        echo "conflict: $copy" >>"$work/sync.txt"
      fi
      if [[ $a != "$last" ]]; then
        cp "$work/a.snap" "$work/b/Documents/.syncthing.tmp"
        mv "$work/b/Documents/.syncthing.tmp" "$(notes_file b)"
        echo "a -> b" >>"$work/sync.txt"
        last=$a
      else
        cp "$work/b.snap" "$work/a/Documents/.syncthing.tmp"
        mv "$work/a/Documents/.syncthing.tmp" "$(notes_file a)"
        echo "b -> a" >>"$work/sync.txt"
        last=$b
      fi
    else
      last=$a
    fi
    sleep 0.2
  done
}
sync_tool &
sync_pid=$!

# The notes of a file, one a line: "X Y<TAB>text" (lines of text joined by |).
notes_of() {
  tr -d '\r' <"$1" | awk '
    /^\[start:note\]/ { x = ""; y = ""; text = ""; inside = 0; lines = 0 }
    /^position: / { x = $2; y = $3 }
    /^\[end:contents\]/ { inside = 0 }
    inside { text = text (lines++ ? "|" : "") $0 }
    /^\[start:contents\]/ { inside = 1 }
    /^\[end:note\]/ { printf "%s %s\t%s\n", x, y, text }'
}
# The note window of a side's copy at this place (its own top-left corner).
window_at() { # window_at PID X Y
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" --classname '^noterix$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w" | sed 's/^/W_/')"
    if [[ $W_X == "$2" && $W_Y == "$3" ]]; then
      echo "$w"
      return
    fi
  done
}
windows_of() { xdotool search --onlyvisible --pid "$1" --classname '^noterix$' 2>/dev/null | sort || true; }
# Asks the window manager again now and then: on a loaded machine a request
# can come while it is still busy with another window.
# (wait_for's conditions see globals, not a caller's arguments.)
focused() {
  [[ $(xdotool getwindowfocus 2>/dev/null) == "$target" ]] && return 0
  if ((SECONDS >= next_ask)); then
    xdotool windowactivate "$target" 2>/dev/null || xdotool windowfocus "$target" 2>/dev/null || true
    next_ask=$((SECONDS + 2))
  fi
  return 1
}
focus() {
  target=$1 next_ask=0
  wait_for "window $target never got the keyboard" 30 focused
}
wait_for_quietly() { # wait_for_quietly SECONDS CONDITION: false when it never holds
  local deadline=$((SECONDS + $1))
  until eval "$2"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}
settled() {
  local a b
  a=$(notes_file a) b=$(notes_file b)
  cmp -s "$a" "$b" || return 1
  local word
  for word in $round_words; do
    grep -qw -- "$word" "$a" || return 1
  done
  # Every conflict copy merged and gone.
  ! ls "$work"/a/Documents/*sync-conflict* "$work"/b/Documents/*sync-conflict* >/dev/null 2>&1
}
settled_twice() { settled && sleep 1.5 && settled; }

wait_for "side a shows no notes" 60 '[[ $(windows_of $pid_a | wc -l) -ge 3 ]]'
wait_for "side b shows no notes" 60 '[[ $(windows_of $pid_b | wc -l) -ge 3 ]]'

declare -A expected=() # every word typed and not deleted since
declare -A copies=()   # every note ever marked as changed elsewhere, by identifier
concurrent=0           # rounds in which both sides typed into one note
# The identifiers of a file's notes marked as changed elsewhere.
marked_notes() {
  tr -d '\r' <"$1" | awk '
    /^guid: / { guid = $2 }
    /^\[end:contents\]/ { inside = 0 }
    inside && /\(changed elsewhere\)/ { print guid }
    /^\[start:contents\]/ { inside = 1 }' | sort -u
}
word_number=0
next_word() { # sets word
  word_number=$((word_number + 1))
  word=w${word_number}x
}

# The word goes at the end of the note, as a person adds a line.
type_into() { # type_into PID WINDOW WORD
  focus "$2"
  xdotool key --clearmodifiers ctrl+End
  xdotool type --delay 40 " $3"
  expected[$3]=1
  round_words+=" $3"
}
new_note() { # new_note SIDE PID WORD
  before=$(windows_of "$2") target=$2
  env $(side_env "$1") "$bin/Noterix" --new-note >>"$work/$1.txt" 2>&1
  # The new note comes with the keyboard.
  wait_for "--new-note made no window with the keyboard on side $1" 30 \
    'fresh=$(xdotool getwindowfocus 2>/dev/null) && [[ -n $fresh ]] &&
       comm -13 <(echo "$before") <(windows_of $target) | grep -qx "$fresh"'
  focus "$fresh"
  xdotool type --delay 40 " $3"
  expected[$3]=1
  round_words+=" $3"
}
delete_note() { # delete_note PID WINDOW X Y
  local place=$3 text word held note gone=
  # Its words go with it, unless another note holds them too. A note the
  # other side deleted earlier in this round holds nothing any more, though
  # that side's file may not say so yet (its autosave is still to come):
  # both copies of one conflict can go in one round.
  for note in "${deleted_notes[@]}"; do gone+="|${note%%	*}"; done
  text=$(notes_of "$(notes_file a)" | awk -F'\t' -v at="$3 $4" '$1 == at { print $2 }')
  for word in $(echo "$text" | grep -o 'w[0-9]*x' || true); do
    held=$(notes_of "$(notes_file a)" |
      awk -F'\t' -v at="$3 $4" -v gone="$gone|" '$1 != at && index(gone, "|" $1 "|") == 0' |
      grep -cw -- "$word" || true)
    ((held > 0)) || unset "expected[$word]"
  done
  focus "$2"
  xdotool key --clearmodifiers alt+F4
  owner=$1
  # The note asks first, with the keyboard; Yes.
  wait_for "no question before deleting the note at $place" 20 \
    '[[ $(xdotool getwindowfocus getwindowname 2>/dev/null) == "Delete note"* ]]'
  xdotool key --clearmodifiers alt+y
  wait_for "the note at $place was not deleted" 20 '! windows_of $owner | grep -qx "$target"'
  deleted_notes+=("$3 $4	$text")
}

for round in $(seq 1 "$rounds"); do
  round_words=
  deleted_notes=()
  mapfile -t places < <(notes_of "$(notes_file a)" | cut -f1)
  count=${#places[@]}
  ((count > 0)) || fail "no notes left in round $round"
  # a's action, then b's: 0-5 edit, 6-7 new note, 8-9 delete (kept to three
  # notes or more). Both edit the same note at times: a conflict to merge.
  pick_a=$((RANDOM % count))
  pick_b=$((RANDOM % 3 == 0 ? pick_a : RANDOM % count))
  action_a=$((RANDOM % 10))
  action_b=$((RANDOM % 10))
  ((count > 3)) || { ((action_a < 8)) || action_a=0; ((action_b < 8)) || action_b=0; }
  # Only a note alone at its place is deleted (copies of one conflict made
  # on both sides at once can lie on each other), and the other side leaves
  # it alone in that round.
  alone() { [[ $(printf '%s\n' "${places[@]}" | grep -cx "${places[$1]}") -eq 1 ]]; }
  ((action_a < 8)) || alone "$pick_a" || action_a=0
  ((action_b < 8)) || alone "$pick_b" || action_b=0
  if ((action_a >= 8)) && ((pick_b == pick_a)); then pick_b=$(((pick_a + 1) % count)); fi
  if ((action_b >= 8)) && ((action_a >= 8)) && ((pick_b == pick_a)); then action_b=0; fi
  if ((action_b >= 8)) && ((pick_b == pick_a)); then pick_b=$(((pick_a + 1) % count)); fi
  # Two notes may lie at one place: counted as one, the bound is only looser.
  if ((action_a < 6 && action_b < 6)) && [[ ${places[$pick_a]} == "${places[$pick_b]}" ]]; then
    concurrent=$((concurrent + 1))
  fi
  for side in a b; do
    pid_var=pid_$side pick_var=pick_$side action_var=action_$side
    pid=${!pid_var} pick=${!pick_var} action=${!action_var}
    read -r x y <<<"${places[$pick]}"
    if ((action >= 6 && action < 8)); then
      next_word
      new_note "$side" "$pid" "$word"
      echo "round $round: $side new note"
      continue
    fi
    # A late move of the look (each side settles it alike) may still be on
    # its way to the window.
    owner=$pid
    if ! wait_for_quietly 20 'window=$(window_at $owner $x $y) && [[ -n $window ]]'; then
      for w in $(windows_of "$pid"); do xdotool getwindowgeometry "$w" | sed "s/^/  side $side: /" >&2; done
      fail "round $round: side $side shows no note at $x $y"
    fi
    if ((action >= 8)); then
      delete_note "$pid" "$window" "$x" "$y"
      echo "round $round: $side deletes the note at $x $y"
    else
      next_word
      type_into "$pid" "$window" "$word"
      echo "round $round: $side types $word into the note at $x $y"
    fi
  done
  wait_for "round $round: the two sides never agreed" 60 settled_twice
  for guid in $(marked_notes "$(notes_file a)"); do copies[$guid]=1; done
  for gone in "${deleted_notes[@]}"; do
    notes_of "$(notes_file a)" | grep -qxF -- "$gone" &&
      fail "round $round: the note deleted at ${gone%%	*} came back"
  done
done
import -window root "$shots/noterix-sync.png" 2>/dev/null || true

# Settled means settled: nobody saves again.
a_stamp=$(stat -c %Y.%s "$(notes_file a)") b_stamp=$(stat -c %Y.%s "$(notes_file b)")
sleep 3
[[ $(stat -c %Y.%s "$(notes_file a)") == "$a_stamp" && $(stat -c %Y.%s "$(notes_file b)") == "$b_stamp" ]] ||
  fail "the copies kept saving after they agreed"

kill "$sync_pid"
sync_pid=
kill -TERM "$pid_a" "$pid_b"
wait_for "the copies did not end" 30 '! kill -0 $pid_a 2>/dev/null && ! kill -0 $pid_b 2>/dev/null'
pid_a= pid_b=
# The same notes; each copy writes them in the order it came to know them,
# and stamps its own last reading of each (time-accessed) as it quits.
records() {
  tr -d '\r' <"$1" | grep -v '^time-accessed:' |
    awk '/^\[start:note\]/ { r = "" } { r = r $0 "|" } /^\[end:note\]/ { print r }' | sort
}
[[ $(records "$(notes_file a)") == "$(records "$(notes_file b)")" ]] ||
  fail "the two sides ended with different notes"
for word in "${!expected[@]}"; do
  for side in a b; do
    grep -qw -- "$word" "$(notes_file "$side")" || fail "$word lost on side $side"
  done
done
for side in a b; do
  grep -q '^Noterix: merged .*Noterix.notes: ' "$work/$side.txt" ||
    fail "side $side logged no merge of the other side's notes"
  # Nothing but the notes and their previous version in the synced folder
  # (and a version a save had to keep aside, which the user was told of).
  others=$(ls -A "$work/$side/Documents" |
    grep -vx 'Noterix\.notes\|Noterix\.notes\.previous\|Noterix\.notes\.changed-.*' || true)
  [[ -z $others ]] || fail "side $side left in its notes folder: $others"
done
((${#copies[@]} <= concurrent)) ||
  fail "${#copies[@]} notes marked as changed elsewhere for $concurrent edits of one note on both sides"
conflicts=$(grep -c '^conflict' "$work/sync.txt" || true)
echo "PASS: $rounds rounds on two running copies, ${#expected[@]} words kept, $conflicts conflict copies," \
  "${#copies[@]} notes marked as changed elsewhere for $concurrent edits of one note on both sides"
