# What every shell tool of Noterix's answers as its first argument: --help
# prints the comment at the top of the tool (after "#!", up to the first line
# that is not a comment), --version the tool's name and Noterix's version;
# both end it with status 0. Any other first argument that starts with '-'
# is an option the tool does not know: an error (status 2), never a file.
#   source "$(dirname "$0")/../scripts/standard_options.sh"
#   answer_standard_options "$0" "$@"
answer_standard_options() {
  local tool=$1 name version_header
  name=$(basename "$tool")
  version_header=$(dirname "${BASH_SOURCE[0]}")/../tray/Version.h
  case ${2:-} in
    --help)
      sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$tool"
      exit 0
      ;;
    --version)
      echo "$name (Noterix) $(sed -n 's/.*NoterixVersionText = "\(.*\)".*/\1/p' "$version_header")"
      exit 0
      ;;
    -*)
      echo "$name: unknown option '$2'; try '$name --help'" >&2
      exit 2
      ;;
  esac
}
