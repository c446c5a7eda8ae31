#!/usr/bin/env bash
# The programs' answers on the command line, from a table, without a display:
# --help and --version answer before anything is shown; a wrong argument is
# an error (status 2) that says what was wrong and where to look; with no
# copy running, --save, --hide-all and --quit say so and end without
# starting the program, --list prints the titles from the notes file, and a
# start with nowhere to show a note says so.
#   command_line.sh BIN_DIR
set -uo pipefail
bin=$1
failures=0
work=$(mktemp -d /tmp/noterix-command-line-XXXXXX)
trap 'rm -rf "$work"' EXIT
# A home of its own: no copy of the user's own answers here.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME/Documents" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Two notes for --list to print with no copy running.
printf '%s\r\n' '!Noterix: 1.06' '[start:note]' '[start:contents]' '#Shopping' '#milk' \
  '[end:contents]' '[end:note]' '[start:note]' '[start:contents]' '#Été à Paris' \
  '[end:contents]' '[end:note]' >"$HOME/Documents/Noterix.notes"

# program | arguments | status | stdout | stderr: Perl regular expressions over
# the whole output, ^ and $ at each line; ^$ is no output at all.
cases=$(
  cat <<'TABLE'
Noterix|--help|0|^Usage: Noterix \[--help\] \[--version\] \[OPTION\]$.*^      --new-note +make a new note$.*^      --quit +save the notes and end the program$.*More in Noterix\(1\)\.|^$
Noterix|--new-note --quit|2|^$|^Noterix: --new-note and --quit cannot be given together$
Noterix|-h|0|^Usage: Noterix |^$
Noterix|--version|0|^Noterix 1\.06$|^$
Noterix|--frobnicate|2|^$|^Noterix: unknown option '--frobnicate'$.*^Try 'Noterix --help'\.$
Noterix|notes.txt|2|^$|^Noterix: unexpected argument 'notes\.txt'$
Noterix|-display|2|^$|^Noterix: -display needs a value$
Noterix|--frobnicate --help|2|^$|unknown option '--frobnicate'
Noterix|--save|1|^$|^Noterix is not running: --save has nothing to do\.$
Noterix|--hide-all|1|^$|^Noterix is not running: --hide-all has nothing to do\.$
Noterix|--quit|0|^$|^Noterix is not running: --quit has nothing to do\.$
Noterix|--list|0|\AShopping\nÉté à Paris\n\z|^$
Noterix|--find|2|^$|^Noterix: --find needs a value$
Noterix|--help|0|^      --find TEXT +show the notes whose title or text holds TEXT$|^$
Noterix|--find milk|1|^$|^Noterix: there is no display to show windows on
Noterix||1|^$|^Noterix: there is no display to show windows on
wkit-example|--help|0|^Usage: wkit-example |^$
wkit-example|--version|0|^wkit-example [0-9]+\.[0-9]+\.[0-9]+$|^$
wkit-example|-x|2|^$|^wkit-example: unknown option '-x'$
TABLE
)

matches() {
  if [[ $1 == '^$' ]]; then
    [[ ! -s $2 ]]
  else
    grep -Pzq "(?sm)$1" "$2"
  fi
}

while IFS='|' read -r program arguments status out err; do
  read -ra argv <<<"$arguments"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 \
    "$bin/$program" "${argv[@]}" >"$work/out" 2>"$work/err"
  got=$?
  problem=
  ((got == status)) || problem="status $got, not $status"
  matches "$out" "$work/out" || problem+=" stdout does not match /$out/"
  matches "$err" "$work/err" || problem+=" stderr does not match /$err/"
  if [[ -n $problem ]]; then
    echo "FAIL: $program $arguments:$problem" >&2
    sed 's/^/  stdout: /' "$work/out" >&2
    sed 's/^/  stderr: /' "$work/err" >&2
    failures=$((failures + 1))
  fi
done <<<"$cases"
((failures == 0)) || exit 1
echo "command line: passed"
