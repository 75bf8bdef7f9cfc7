#!/usr/bin/env bash
# How long the program takes to end while a read waits for good in the
# kernel: drive C: is a FUSE pass-through (bindfs) whose daemon is stopped.
# From the last key or the signal to the process gone, best of three, in
# milliseconds:
#   escape    the preview's worker stuck on the image picker; ESC, ESC
#             (the second ESC includes the wait of up to 50 ms that tells
#             ESC alone from a key sequence)
#   term      the same, SIGTERM instead
#   term_scan the scan itself stuck (the daemon stopped before Enter); SIGTERM
# Prints "stuck_exit_skipped" where FUSE cannot be mounted.
# Usage: bench/stuck_exit.sh BINARY
set -euo pipefail

binary=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v bindfs >/dev/null || [[ ! -c /dev/fuse ]]; then
  echo "stuck_exit_skipped no bindfs or /dev/fuse"
  exit 0
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/zvstuck-XXXXXX")
socket="zvstuck-$$"
poll_pause=0.02
# shellcheck source=bench/terminalsession.sh
source "$here/terminalsession.sh"
daemon=""
release() {
  [[ -n $daemon ]] || return 0
  kill -CONT "$daemon" 2>/dev/null || true
  end_session
  fusermount -u "$work/c" 2>/dev/null || umount -l "$work/c" 2>/dev/null || true
  kill "$daemon" 2>/dev/null || true
  wait "$daemon" 2>/dev/null || true
  daemon=""
}
trap 'release; rm -rf "$work"' EXIT

mkdir -p "$work/images/PICS" "$work/c" "$work/home"
# Black 24-bit bitmaps of 1, 2 and 3 pixels by 1.
for width in 1 2 3; do
  stride=$(((width * 3 + 3) / 4 * 4))
  python3 -c "import struct,sys; s=$stride; w=$width
sys.stdout.buffer.write(b'BM'+struct.pack('<IHHI',54+s,0,0,54)+struct.pack('<IiiHHIIiiII',40,w,1,1,24,0,s,2835,2835,0,0)+bytes(s))" \
    >"$work/images/PICS/$width.BMP"
done
stuck() {
  local deadline=$((SECONDS + 20))
  until grep -qs request_wait_answer /proc/"$1"/task/*/wchan; do
    ((SECONDS < deadline)) || { echo "stuck_exit: nothing waits on the daemon" >&2; exit 1; }
    sleep 0.02
  done
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# one_run CASE: prints the milliseconds from the end asked for to the end.
one_run() {
  bindfs -f "$work/images" "$work/c" >/dev/null 2>&1 &
  daemon=$!
  local deadline=$((SECONDS + 20))
  until mountpoint -q "$work/c"; do
    ((SECONDS < deadline)) || { echo "stuck_exit: bindfs did not mount" >&2; exit 1; }
    sleep 0.02
  done
  start_session 112 "$work" "cd '$work/home' && exec '$binary' --drive 'C=$work/c'"
  until_shown "hit any other key"
  local pid
  pid=$(pane_pid)
  tmux -L "$socket" send-keys x
  until_shown "C:"
  if [[ $1 == term_scan ]]; then
    kill -STOP "$daemon"
    tmux -L "$socket" send-keys Enter
  else
    tmux -L "$socket" send-keys Enter
    until_shown "1 x 1 pixels"
    kill -STOP "$daemon"
    tmux -L "$socket" send-keys Down
  fi
  stuck "$pid"
  local start
  case $1 in
    escape)
      tmux -L "$socket" send-keys Escape
      until_shown "hit any other key"
      start=$(now_ms)
      tmux -L "$socket" send-keys Escape
      ;;
    *)
      start=$(now_ms)
      kill -TERM "$pid"
      ;;
  esac
  # Gone, or ended and not yet reaped by tmux.
  until [[ ! -e /proc/$pid/stat || $(sed 's/^.*) //' "/proc/$pid/stat" 2>/dev/null | cut -c1) == Z ]]; do
    sleep 0.001
  done
  echo $(($(now_ms) - start))
  release
}

for case in escape term term_scan; do
  best=""
  for _ in 1 2 3; do
    ms=$(one_run "$case")
    [[ -n $best && $best -le $ms ]] || best=$ms
  done
  echo "stuck_exit_${case}_ms $best"
done
