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

run_outside 0 "Usage: zvsetbmp [--dosbox NAME] [--dosbox-conf FILE] [--drive L=DIR]..." --help
run_outside 0 "$("$ZV_BINARY" --help </dev/null)" -h
version=$("$ZV_BINARY" --version </dev/null) || fail "--version gave exit status $?"
[[ "$version" =~ ^zvsetbmp\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version said '$version'"
run_outside 2 "standard input and output must be a terminal" --drive "C=$c"
run_outside 2 "$c/missing does not exist" --drive "C=$c/missing"
run_outside 2 "given more than once" --drive "C=$c" --drive "c=$c"
run_outside 2 "expected a drive letter" --drive "$c"
run_outside 2 "no drive from C: to Z:" --drive "A=$c"
run_outside 2 "zvsetbmp: unrecognized option '--fast'
Try 'zvsetbmp --help' for more information." --fast
run_outside 2 "zvsetbmp: option '--d' is ambiguous; possibilities: '--dosbox' '--dosbox-conf' '--drive'
Try 'zvsetbmp --help' for more information." --d "C=$c"
run_outside 0 "$("$ZV_BINARY" --version </dev/null)" --vers
run_outside 2 "standard input and output must be a terminal" --dr "C=$c" --
# A DOSBox configuration: its image mounts named at start, before any other word.
conf="$E2E_DIR/dosbox.conf"
printf '[autoexec]\nimgmount d /cd.iso -t iso\n' >"$conf"
run_outside 2 "$conf:2: imgmount d /cd.iso -t iso is an image and is left out
zvsetbmp: --dosbox-conf $conf: no mount line of its [autoexec] section mounts a directory" \
  --dosbox-conf "$conf"
printf '[autoexec]\nmount c "%s"\nimgmount d /cd.iso\n' "$c" >"$conf"
run_outside 2 "left out
zvsetbmp: standard input and output must be a terminal" --dosbox-conf "$conf"
run_outside 2 "--dosbox-conf $E2E_DIR/missing.conf: cannot be read" --dosbox-conf "$E2E_DIR/missing.conf"
# The emulator whose names the drives follow: named outright, or the one the
# configuration is written for; said first.
run_outside 2 "zvsetbmp: names and paths as DOSBox Staging gives them (--dosbox)
zvsetbmp: standard input and output must be a terminal" --dosbox=staging --drive "C=$c"
run_outside 2 "invalid argument 'dosbox-x' for '--dosbox'" --dosbox dosbox-x --drive "C=$c"
printf '# This is the configuration file for DOSBox-X 2026.08.02.\n[autoexec]\nmount c "%s"\n' "$c" >"$conf"
run_outside 2 "zvsetbmp: names and paths as DOSBox-X gives them ($conf is written for it)
zvsetbmp: standard input and output must be a terminal" --dosbox-conf "$conf"
echo "command line: ok"
