# What the shell scripts share with the programs on their command line: --version prints
# "<script> <version>" from the one number in CMakeLists.txt, --help prints the script's opening
# comment, and an option the script does not know is a usage error with status 2. A script without
# options of its own calls it first:
#   source "$(dirname "$0")/../tools/command-line.sh"; common_options "$@"
# one with options calls it on an argument its own parsing does not take: common_options "$1".
common_options() {
  local name
  name=$(basename "$0")
  case ${1:-} in
    --version)
      echo "$name $(sed -n 's/^project(letterloft VERSION \([0-9.]*\).*/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../CMakeLists.txt")"
      exit 0 ;;
    -h | --help)
      sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0"
      exit 0 ;;
    -*)
      echo "$name: unknown option $1; $name --help lists what it takes" >&2
      exit 2 ;;
  esac
}
