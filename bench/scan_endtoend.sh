#!/usr/bin/env bash
# The scan as a user sees it: the real program in a terminal (tmux, 80x25),
# from the Enter on the drive picker that starts the scan of C: to the image
# picker drawn. Prints "WALL_SECONDS CPU_SECONDS PEAK_KIB" of one run (the
# program's processor time and largest resident set up to then); the wall
# time includes tmux's delay in showing the screen, a few milliseconds.
# Usage: bench/scan_endtoend.sh BINARY ROOT
set -euo pipefail

binary=$(realpath "$1")
root=$(realpath "$2")
socket="zvscan-$$"
config=$(mktemp "${TMPDIR:-/tmp}/zvscan-XXXXXX")
cleanup() {
  tmux -L "$socket" kill-server >/dev/null 2>&1 || true
  rm -f "$config"
}
trap cleanup EXIT
export LC_ALL=C.UTF-8
unset TMUX

printf 'set -g status off\n' >"$config"
screen() { tmux -L "$socket" capture-pane -p; }
# until_shown PATTERN: waits (at most 120 s) until the screen shows PATTERN.
until_shown() {
  local deadline=$((SECONDS + 120))
  until screen | grep -q "$1"; do
    ((SECONDS < deadline)) || { echo "scan_endtoend: no '$1' on the screen" >&2; exit 1; }
  done
}

tmux -L "$socket" -f "$config" new-session -d -x 80 -y 25 \
  "cd '$root' && exec '$binary' --drive 'C=$root'"
until_shown 'hit any other key'
tmux -L "$socket" send-keys x
until_shown '> \[.\] C:'
pid=$(tmux -L "$socket" list-panes -F '#{pane_pid}')
start=$(date +%s%N)
tmux -L "$socket" send-keys Enter
until_shown 'Please select which BMPs'
stop=$(date +%s%N)
read -r -a stat <"/proc/$pid/stat"
ticks=$(getconf CLK_TCK)
peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
awk -v ns=$((stop - start)) -v t=$((stat[13] + stat[14])) -v hz="$ticks" -v kib="$peak" \
  'BEGIN { printf "%.3f %.3f %d\n", ns / 1e9, t / hz, kib }'
