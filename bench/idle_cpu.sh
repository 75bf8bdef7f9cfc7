#!/usr/bin/env bash
# Runs the program in tmux and measures, for 5 seconds each, what it costs
# while it waits for a key: on the help screen of a fresh process, then on
# the image picker after a scan of 2,000 directories. Prints the processor
# time it used meanwhile and its context switches, summed over its threads
# (those alive at the end): waiting for a key must cost next to none.
# Usage: bench/idle_cpu.sh BINARY
set -euo pipefail

binary=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zvidle-XXXXXX")
socket="zvidle-$$"
poll_pause=0.1
# shellcheck source=bench/terminalsession.sh
source "$here/terminalsession.sh"
trap 'end_session; rm -rf "$work"' EXIT

# 40 directories of 49 each, 2,000 in all, and five images.
mkdir -p "$work/c"/D{00..39}/S{00..48}
touch "$work/c"/D0{0..4}/S00/PIC.BMP
start_session 80 "$work" "cd '$work/c' && exec '$binary' --drive 'C=$work/c'"

until_shown 'hit any other key'
pid=$(pane_pid)

ticks() {
  # utime and stime, fields 14 and 15 of /proc/PID/stat (after the command's name).
  sed 's/^.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}'
}

# switches: "TID COUNT" for each thread, its voluntary and involuntary
# context switches so far.
switches() {
  local task
  for task in /proc/"$pid"/task/*; do
    awk -v tid="${task##*/}" '/^(non)?voluntary_ctxt_switches:/ { n += $2 }
      END { print tid, n }' "$task/status" 2>/dev/null || true
  done
}

# measure NAME: the processor time and the context switches of the next 5 s.
measure() {
  local before after
  before=$(ticks)
  switches >"$work/switches.before"
  sleep 5
  after=$(ticks)
  switches >"$work/switches.after"
  awk -v used=$((after - before)) -v hz="$(getconf CLK_TCK)" -v name="$1" \
    'BEGIN { printf "idle_cpu_seconds_%s %.2f\n", name, used / hz }'
  # A thread that started meanwhile counts from 0; one that ended is lost.
  awk -v name="$1" 'NR == FNR { before[$1] = $2; next }
    { n += $2 - before[$1] } END { printf "idle_wakeups_%s %d\n", name, n }' \
    "$work/switches.before" "$work/switches.after"
}

measure help
tmux -L "$socket" send-keys x
until_shown '> \[.\] C:'
tmux -L "$socket" send-keys Enter
until_shown 'Please select which BMPs'
measure picker
