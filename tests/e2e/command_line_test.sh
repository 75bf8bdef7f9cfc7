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
[[ "$version" =~ ^zvsetbmp\ [0-9]+\.[0-9]+\.[0-9]+$'\n'Copyright\ 2026\ The\ zvsetbmp\ authors$'\n'License\ MIT ]] ||
  fail "--version said '$version'"
# What cannot be written is an error.
for option in --help --version; do
  status=0
  output=$("$ZV_BINARY" "$option" </dev/null 2>&1 >/dev/full) || status=$?
  [[ "$status" == 1 && "$output" == "zvsetbmp: write error: No space left on device" ]] ||
    fail "$option >/dev/full gave exit status $status and said '$output'"
done
run_outside 2 "standard input and output must be a terminal" --drive "C=$c"
run_outside 2 "$c/missing does not exist" --drive "C=$c/missing"
run_outside 2 "given more than once" --drive "C=$c" --drive "c=$c"
run_outside 2 "expected a drive letter" --drive "$c"
run_outside 2 "no drive from C: to Z:" --drive "A=$c"
run_outside 2 "zvsetbmp: unrecognized option '--fast'
Try 'zvsetbmp --help' for more information." --fast
run_outside 2 "zvsetbmp: option '--drive' requires an argument
Try 'zvsetbmp --help' for more information." --dr
run_outside 2 "zvsetbmp: option '--d' is ambiguous; possibilities: '--dosbox' '--dosbox-conf' '--drive'
Try 'zvsetbmp --help' for more information." --d "C=$c"
run_outside 0 "$("$ZV_BINARY" --version </dev/null)" --vers
run_outside 2 "standard input and output must be a terminal" --dr "C=$c" --
# A DOSBox configuration: its image mounts named at start, before any other word.
conf="$E2E_DIR/dosbox.conf"
printf '[autoexec]\nimgmount d /cd.iso -t iso\n' >"$conf"
run_outside 2 "$conf:2: \"imgmount d /cd.iso -t iso\" mounts an image and is left out
zvsetbmp: --dosbox-conf $conf: no mount line of its [autoexec] section mounts a directory" \
  --dosbox-conf "$conf"
printf '[autoexec]\nmount c "%s"\nimgmount d /cd.iso\n' "$c" >"$conf"
run_outside 2 "left out
zvsetbmp: standard input and output must be a terminal" --dosbox-conf "$conf"
# A mount that DOSBox skips is skipped with a note; the others still serve.
printf '[autoexec]\nmount c "%s"\nmount e /media/usbstick\n' "$c" >"$conf"
run_outside 2 "$conf:3: \"mount e /media/usbstick\" is skipped, as DOSBox 0.74-3 mounts nothing there: /media/usbstick does not exist
zvsetbmp: standard input and output must be a terminal" --dosbox-conf "$conf"
# Each file that cannot serve says why.
run_outside 2 "--dosbox-conf $E2E_DIR/missing.conf: cannot be read: No such file or directory" \
  --dosbox-conf "$E2E_DIR/missing.conf"
run_outside 2 "--dosbox-conf $E2E_DIR: cannot be read: Is a directory" --dosbox-conf "$E2E_DIR"
run_outside 2 "--dosbox-conf /dev/zero: is larger than 1 MiB" --dosbox-conf /dev/zero
# Without --drive or --dosbox-conf, the user's own DOSBox configuration.
mkdir -p "$E2E_DIR/home/.dosbox"
printf '[autoexec]\nmount c "%s/nothing"\n' "$c" >"$E2E_DIR/home/.dosbox/dosbox-0.74-3.conf"
output=$(cd "$E2E_DIR/home" && HOME="$E2E_DIR/home" XDG_CONFIG_HOME= "$ZV_BINARY" </dev/null 2>&1) || true
[[ "$output" == *"dosbox-0.74-3.conf:2: "*"is skipped"*"$c/nothing does not exist"*"dosbox-0.74-3.conf: its [autoexec] section mounts no directory, so C: is the host's root, /"* ]] ||
  fail "the user's own configuration: '$output'"
# The emulator whose names the drives follow: named outright, or the one the
# configuration is written for; said first.
run_outside 2 "zvsetbmp: names and paths as DOSBox Staging gives them (--dosbox)
zvsetbmp: standard input and output must be a terminal" --dosbox=staging --drive "C=$c"
run_outside 2 "invalid argument 'dosbox-x' for '--dosbox'" --dosbox dosbox-x --drive "C=$c"
printf '# This is the configuration file for DOSBox-X 2026.08.02.\n[autoexec]\nmount c "%s"\n' "$c" >"$conf"
run_outside 2 "zvsetbmp: names and paths as DOSBox-X gives them ($conf is written for it)
zvsetbmp: standard input and output must be a terminal" --dosbox-conf "$conf"
# The user's own configuration says whose it is too.
printf '# This is the configuration file for DOSBox Staging (0.82.2).\n[autoexec]\nmount c "%s"\n' "$c" \
  >"$E2E_DIR/home/.dosbox/dosbox-0.74-3.conf"
output=$(cd "$E2E_DIR/home" && HOME="$E2E_DIR/home" XDG_CONFIG_HOME= "$ZV_BINARY" </dev/null 2>&1) || true
[[ "$output" == "zvsetbmp: names and paths as DOSBox Staging gives them ($E2E_DIR/home/.dosbox/dosbox-0.74-3.conf is written for it)"* ]] ||
  fail "the user's own Staging configuration: '$output'"
echo "command line: ok"
