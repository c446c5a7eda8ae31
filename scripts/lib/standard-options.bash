# The two options every script of the repository answers, as its first
# argument: --help prints the comment at the top of the script (the lines
# after "#!" up to the first line that is not a comment), --version the
# project's version. Both end the script with status 0. For scripts one
# folder below the top of the repository (scripts/, .ci/).
#   source scripts/lib/standard-options.bash; answer_standard_options "$0" "$@"
answer_standard_options() {
  local script=$1 top
  top=$(dirname "$(readlink -f "$script")")/..
  case ${2:-} in
    --help)
      sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$script"
      exit 0
      ;;
    --version)
      echo "$(basename "$script") (desktop programs)" \
        "$(sed -n 's/^project([^ ]* VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")"
      exit 0
      ;;
  esac
}
