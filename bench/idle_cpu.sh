#!/usr/bin/env bash
# Runs the program on its help screen in tmux for 5 seconds and prints the
# processor time it used meanwhile: waiting for a key must cost next to none.
# Usage: bench/idle_cpu.sh BINARY
set -euo pipefail

binary=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/zvidle-XXXXXX")
socket="zvidle-$$"
cleanup() {
  tmux -L "$socket" kill-server >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
export LC_ALL=C.UTF-8

mkdir -p "$work/c"
printf 'set -g status off\n' >"$work/tmux.conf"
tmux -L "$socket" -f "$work/tmux.conf" new-session -d -x 80 -y 25 \
  "cd '$work/c' && exec '$binary' --drive 'C=$work/c'"

pid=""
for _ in $(seq 50); do
  pid=$(tmux -L "$socket" list-panes -F '#{pane_pid}' 2>/dev/null || true)
  if [[ -n "$pid" ]] && tmux -L "$socket" capture-pane -p | grep -q 'hit any other key'; then
    break
  fi
  sleep 0.1
done
[[ -n "$pid" ]] || { echo "the program did not start" >&2; exit 1; }

ticks() {
  # utime and stime, fields 14 and 15 of /proc/PID/stat (after the command's name).
  sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
}
before=$(ticks "$pid")
sleep 5
after=$(ticks "$pid")
awk -v used=$((after - before)) -v hz="$(getconf CLK_TCK)" \
  'BEGIN { printf "idle_cpu_seconds %.2f\n", used / hz }'
