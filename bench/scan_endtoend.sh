#!/usr/bin/env bash
# The scan as a user sees it: the real program in a terminal (tmux, 80x25),
# from the Enter on the drive picker that starts the scan of C: to the image
# picker drawn (or the notice that no image was found). Prints
# "WALL_SECONDS CPU_SECONDS PEAK_KIB" of one run (the program's processor
# time and largest resident set up to then, 0 for a program that has ended
# by then); the wall time includes tmux's delay in showing the screen, a few
# milliseconds.
# Usage: bench/scan_endtoend.sh BINARY ROOT
set -euo pipefail

binary=$(realpath "$1")
root=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zvscan-XXXXXX")
socket="zvscan-$$"
wait_limit=120
# shellcheck source=bench/terminalsession.sh
source "$here/terminalsession.sh"
trap 'end_session; rm -rf "$work"' EXIT

# The pane outlives the program, which ends at once after the notice that
# no image was found, so that the notice stays to be seen.
start_session 80 "$work" "cd '$root' && '$binary' --drive 'C=$root'; sleep 600"
until_shown 'hit any other key'
tmux -L "$socket" send-keys x
until_shown '> \[.\] C:'
pid=$(pgrep -P "$(pane_pid)" | head -n 1)
start=$(date +%s%N)
tmux -L "$socket" send-keys Enter
until_shown 'Please select which BMPs\|Sorry, no BMPs were found'
stop=$(date +%s%N)
stat=(0 0 0 0 0 0 0 0 0 0 0 0 0 0 0)
peak=0
if [[ -r /proc/$pid/stat ]]; then
  read -r -a stat <"/proc/$pid/stat" || true
  peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null) || peak=0
fi
awk -v ns=$((stop - start)) -v t=$((stat[13] + stat[14])) -v hz="$(getconf CLK_TCK)" \
  -v kib="$peak" 'BEGIN { printf "%.3f %.3f %d\n", ns / 1e9, t / hz, kib }'
