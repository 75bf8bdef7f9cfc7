# The command line and the checks made before the terminal is taken over.
source "$(dirname "$0")/lib.sh" "$1"

c=$(drive C)
# run_outside EXPECTED_STATUS EXPECTED_TEXT ARGUMENT...: without a terminal.
run_outside() {
  local expected=$1 text=$2 output status=0
  shift 2
  output=$("$ZV_BINARY" "$@" </dev/null 2>&1) || status=$?
  [[ "$status" == "$expected" ]] || fail "$* gave exit status $status, expected $expected"
  [[ "$output" == *"$text"* ]] || fail "$* said '$output', expected it to say '$text'"
}

run_outside 0 "Usage: zvsetbmp [--drive L=DIR]..." --help
run_outside 0 "$("$ZV_BINARY" --help </dev/null)" -h
version=$("$ZV_BINARY" --version </dev/null) || fail "--version gave exit status $?"
[[ "$version" =~ ^zvsetbmp\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version said '$version'"
run_outside 2 "standard input and output must be a terminal" --drive "C=$c"
run_outside 2 "$c/missing does not exist" --drive "C=$c/missing"
run_outside 2 "given more than once" --drive "C=$c" --drive "c=$c"
run_outside 2 "expected a drive letter" --drive "$c"
run_outside 2 "no drive from C: to Z:" --drive "A=$c"
run_outside 2 "unknown argument: --fast" --fast
echo "command line: ok"
