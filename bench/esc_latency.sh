#!/usr/bin/env bash
# How long ESC takes to act when the scan is as deep as DOS reaches, the
# bottom of a chain of 35 directories with 40,000 below it: from the key,
# sent once row 1 shows a directory down there, to the help screen. Prints the fastest of three, in milliseconds;
# this includes the terminal's wait of up to 50 ms that tells ESC alone from
# the start of a key sequence, and tmux's own delays.
# Usage: bench/esc_latency.sh BINARY TREEGEN
set -euo pipefail

binary=$(realpath "$1")
treegen=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zvesc-XXXXXX")
socket=""
# shellcheck source=bench/terminalsession.sh
source "$here/terminalsession.sh"
trap '[[ -z $socket ]] || end_session; rm -rf "$work"' EXIT

# The leaves at the bottom keep the scan there long enough to be seen.
"$treegen" --chain "$work/c" 35 40000 >/dev/null

best=""
for round in 1 2 3; do
  [[ -z $socket ]] || end_session
  socket="zvesc-$$-$round"
  start_session 80 "$work" "cd '$work/c' && exec '$binary' --drive 'C=$work/c'"
  until_shown 'hit any other key'
  tmux -L "$socket" send-keys x
  until_shown '> \[.\] C:'
  tmux -L "$socket" send-keys Enter
  until_shown '\\L[0-9]' 1
  start=$(date +%s%N)
  tmux -L "$socket" send-keys Escape
  until_shown 'hit any other key'
  stop=$(date +%s%N)
  took=$(((stop - start) / 1000000))
  echo "round $round: $took ms" >&2
  if [[ -z $best ]] || ((took < best)); then best=$took; fi
done
echo "esc_at_dos_depth_ms $best"
