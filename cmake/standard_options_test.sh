#!/usr/bin/env bash
# Every program, bench and script of the repository answers --help and
# --version without doing anything else, and takes an option it does not know
# for an error, never for a file or folder to work on.
#   standard_options_test.sh [--no-unknown] PATH...
# A path after --no-unknown (until the next --unknown) is asked only --help
# and --version: scripts that hand further arguments to another program
# (scripts/test to ctest) would start their whole work.
# Each is run in an empty folder of its own, without a display, and that
# folder must still be empty afterwards.
set -uo pipefail
work=$(mktemp -d /tmp/standard-options-XXXXXX)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# ask PATH OPTION: runs it in a fresh empty folder; sets status, out, err.
ask() {
  local path=$1 option=$2 folder
  folder=$(mktemp -d "$work/run-XXXXXX")
  (cd "$folder" && timeout 60 "$path" "$option" >"$work/out" 2>"$work/err")
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
  if [[ -n $(ls -A "$folder") ]]; then
    fail "$path $option left files in its working folder: $(ls -A "$folder" | head -n3 | paste -sd' ')"
  fi
}

check_unknown=1
checked=0
for path in "$@"; do
  case $path in
    --no-unknown) check_unknown=0 && continue ;;
    --unknown) check_unknown=1 && continue ;;
  esac
  name=$(basename "$path")
  [[ -x $path ]] || {
    fail "$path is not an executable"
    continue
  }

  ask "$path" --help
  if ((status != 0)); then
    fail "$name --help: exit status $status; $err"
  elif [[ $out != *"${name%.*}"* && $out != *[Uu]sage* ]]; then
    fail "$name --help says neither its name nor its usage: ${out:0:200}"
  fi

  ask "$path" --version
  first=${out%%$'\n'*}
  if ((status != 0)); then
    fail "$name --version: exit status $status; $err"
  elif ! [[ $first =~ ^${name//./\\.}(\ \([A-Za-z ]+\))?\ [0-9]+(\.[0-9]+)+$ ]]; then
    fail "$name --version says '${first:0:200}'"
  fi

  if ((check_unknown)); then
    ask "$path" --no-such-option
    if ((status == 0 || status >= 124)); then
      fail "$name --no-such-option: exit status $status, not a usage error"
    elif [[ -z $err ]]; then
      fail "$name --no-such-option: nothing said on standard error"
    fi
  fi
  checked=$((checked + 1))
done

echo "standard options: $checked programs asked, $failures failures"
((failures == 0))
