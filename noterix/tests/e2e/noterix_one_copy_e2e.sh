#!/usr/bin/env bash
# One copy of Noterix whatever the notes folder and its neighbours do, on a
# bare private X server:
#   renamed   the lock file replaced by a rename under the running copy (as a
#             sync tool replaces files): later starts still reach that copy,
#             end at once, and no second copy takes the notes or the channel;
#   readonly  the notes folder read-only from the start: the copy still holds
#             the notes and answers later starts; nothing is written there.
#   noterix_one_copy_e2e.sh BIN_DIR SCREENSHOT_DIR [renamed|readonly]...
set -euo pipefail

bin=$1
shots=$2
shift 2
parts=("$@")
((${#parts[@]})) || parts=(renamed readonly)
mkdir -p "$shots"
here=$(dirname "$0")

if [[ ${NOTERIX_ONE_COPY_PART:-} == "" ]]; then
  for part in "${parts[@]}"; do
    case $part in
    renamed) NOTERIX_ONE_COPY_PART=$part bash "$0" "$bin" "$shots" ;;
    readonly)
      # A folder read-only for root too: a mount namespace of the part's
      # own, where the notes folder is bound read-only.
      if ((EUID == 0)); then
        if ! unshare --mount --propagation private true 2>/dev/null; then
          # A container without the right to make one: nothing here can
          # make a folder read-only for root.
          echo "one copy e2e (readonly): not run, no mount namespace can be made here"
          continue
        fi
        NOTERIX_ONE_COPY_PART=$part unshare --mount --propagation private bash "$0" "$bin" "$shots"
      else
        NOTERIX_ONE_COPY_PART=$part bash "$0" "$bin" "$shots"
      fi
      ;;
    *)
      echo "one copy e2e: no part '$part'" >&2
      exit 2
      ;;
    esac
  done
  echo "one copy e2e: passed (${parts[*]})"
  exit 0
fi

part=$NOTERIX_ONE_COPY_PART
work=$(mktemp -d /tmp/noterix-one-copy-XXXXXX)
xvfb_pid= app_pid=

cleanup() {
  for pid in $app_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
  [[ -z $app_pid ]] || wait "$app_pid" 2>/dev/null || true
  mountpoint -q "$work/home/Documents" 2>/dev/null && umount "$work/home/Documents"
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work" || true
}
trap cleanup EXIT

fail() {
  echo "FAIL ($part): $*" >&2
  [[ -n ${DISPLAY:-} ]] && import -window root "$shots/one-copy-$part-failure.png" 2>/dev/null || true
  for log in "$work"/*.txt; do
    [[ -f $log ]] && sed "s|^|  $(basename "$log" .txt): |" "$log" >&2
  done
  exit 1
}

# shellcheck source=private_x.sh
source "$here/private_x.sh"
start_private_x 1280x1024

unset DBUS_SESSION_BUS_ADDRESS
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
export XDG_STATE_HOME=$work/home/.local/state
mkdir -p "$HOME/Documents" "$XDG_CONFIG_HOME/Tallowbrook" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[System]\nFirstRun=dword:0\n' >"$XDG_CONFIG_HOME/Tallowbrook/Noterix.conf"
notes=$HOME/Documents/Noterix.notes
# Two notes shown, so that the copy has something to show.
for n in 1 2; do
  printf '[start:note]\nposition: %d 100\nsize: 200 120\nvisible: yes\n[start:contents]\n#note %d\n[end:contents]\n[end:note]\n' \
    $((n * 300)) "$n"
done | sed '1i !Noterix: 1.06' >"$notes"

windows() { xdotool search --onlyvisible --classname '^noterix$' 2>/dev/null || true; }
# Note windows: those of the note's role (not a message box).
note_count() {
  local w
  for w in $(windows); do
    is_note_window "$w" && echo "$w"
  done | wc -l
}
start_noterix() {
  "$bin/Noterix" >"$work/running.txt" 2>&1 &
  app_pid=$!
  wait_for "the notes were not shown" 60 'test "$(note_count)" -ge 2'
  wait_for "the running copy does not answer" 60 'timeout 30 "$bin/Noterix" --show-all 2>/dev/null'
}
# A later start hands its request over and ends at once, well.
later_start() {
  local rc=0
  timeout 30 "$bin/Noterix" "$@" >>"$work/later.txt" 2>&1 || rc=$?
  ((rc == 0)) || fail "Noterix $* ended with status $rc"
}
program=$(readlink -f "$bin/Noterix")
# The copies of Noterix in this test's home.
copies() {
  local p
  for p in /proc/[0-9]*; do
    [[ $(readlink "$p/exe" 2>/dev/null) == "$program" ]] &&
      tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qx "HOME=$HOME" && echo "${p#/proc/}"
  done
  return 0
}
# The running copy is the only one, and it still answers.
only_the_running_copy() {
  [[ $(copies) == "$app_pid" ]] || fail "copies running: $(copies | xargs) (the first is $app_pid)"
  later_start --show-all
}
quit_noterix() {
  later_start --quit
  wait_for "the running copy did not end at --quit" 60 '! kill -0 "$app_pid" 2>/dev/null'
  wait "$app_pid" || fail "the running copy ended with status $?"
  app_pid=
}

case $part in
renamed)
  start_noterix
  lock=$(ls "$XDG_RUNTIME_DIR"/*.lock)
  # What a sync tool does to a file it brings: a new one renamed over it.
  echo "synced" >"$XDG_RUNTIME_DIR/.syncthing.lock.tmp"
  mv "$XDG_RUNTIME_DIR/.syncthing.lock.tmp" "$lock"
  before=$(note_count)
  later_start --new-note
  wait_for "--new-note did not reach the running copy" 30 'test "$(note_count)" -gt "$before"'
  later_start --new-note
  wait_for "a second --new-note did not reach the running copy" 30 \
    'test "$(note_count)" -gt "$((before + 1))"'
  only_the_running_copy
  # The lock taken away altogether: the same.
  rm -f "$lock"
  later_start --hide-all
  wait_for "--hide-all did not reach the running copy" 30 'test "$(note_count)" -eq 0'
  later_start --show-all
  wait_for "--show-all did not reach the running copy" 30 'test "$(note_count)" -ge 4'
  only_the_running_copy
  quit_noterix
  (($(grep -c '^\[start:note\]' "$notes") == 4)) || fail "the notes file does not hold the four notes"
  ;;
readonly)
  cp -p "$notes" "$work/before.notes"
  if ((EUID == 0)); then
    mount --bind "$HOME/Documents" "$HOME/Documents"
    mount -o remount,bind,ro "$HOME/Documents"
  else
    chmod a-w "$HOME/Documents"
  fi
  touch "$HOME/Documents/probe" 2>/dev/null && fail "the notes folder is not read-only"
  start_noterix
  before=$(note_count)
  later_start --new-note
  wait_for "--new-note did not reach the running copy" 30 'test "$(note_count)" -gt "$before"'
  later_start --toggle
  wait_for "--toggle did not reach the running copy" 30 'test "$(note_count)" -eq 0'
  later_start --show-all
  wait_for "--show-all did not reach the running copy" 30 'test "$(note_count)" -gt "$before"'
  only_the_running_copy
  [[ $(ls -A "$HOME/Documents") == Noterix.notes ]] || fail "more than the notes in the folder: $(ls -A "$HOME/Documents")"
  cmp -s "$notes" "$work/before.notes" || fail "the notes file changed in a read-only folder"
  ;;
esac
echo "one copy e2e ($part): passed"
