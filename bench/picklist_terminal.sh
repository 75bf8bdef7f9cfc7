#!/usr/bin/env bash
# The check list of 100,000 images as a user sees it: the real program in
# tmux at 80x25, the time from the key to the screen showing the arrow on
# its entry. End, from the first entry to the last; "/" and "the cat", a word
# only the host name "Grumpy the cat.bmp" of the 99,951st image holds. Prints
# the fastest of three of each, in milliseconds; this includes tmux's own
# delays and the polls of its screen.
# Usage: bench/picklist_terminal.sh BINARY
set -euo pipefail

binary=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zvjump-XXXXXX")
socket="zvjump-$$"
wait_limit=60
# shellcheck source=bench/terminalsession.sh
source "$here/terminalsession.sh"
trap 'end_session; rm -rf "$work"' EXIT

# 1,000 directories of 100 images; the last but one image in DOS order is
# the cat (GRUMPY~1.BMP sorts before the last directory's P*.BMP).
mkdir -p "$work/c"
for directory in $(seq -w 0 999); do
  mkdir "$work/c/D$directory"
  (cd "$work/c/D$directory" && touch P{00..99}.BMP)
done
rm "$work/c/D999/P00.BMP"
touch "$work/c/D999/Grumpy the cat.bmp"

start_session 80 "$work" "cd '$work/c' && exec '$binary' --drive 'C=$work/c'"
# timed PATTERN KEY...: the milliseconds from sending the keys to PATTERN.
timed() {
  local pattern=$1 start stop
  shift
  start=$(date +%s%N)
  tmux -L "$socket" send-keys "$@"
  until_shown "$pattern"
  stop=$(date +%s%N)
  echo $(((stop - start) / 1000000))
}

until_shown 'hit any other key'
tmux -L "$socket" send-keys x
until_shown '> \[.\] C:'
tmux -L "$socket" send-keys Enter
until_shown 'Please select which BMPs'
best_end="" best_search=""
for round in 1 2 3; do
  took=$(timed '^> \[.\] C:\\D999\\P99.BMP' End)
  echo "round $round: End $took ms" >&2
  if [[ -z $best_end ]] || ((took < best_end)); then best_end=$took; fi
  timed '^> \[.\] C:\\D000\\P00.BMP' Home >/dev/null
  took=$(timed '^> \[.\] C:\\D999\\GRUMPY~1.BMP' -l '/the cat')
  echo "round $round: search $took ms" >&2
  if [[ -z $best_search ]] || ((took < best_search)); then best_search=$took; fi
  tmux -L "$socket" send-keys Escape
  sleep 0.1 # ESC alone, not the Alt of the next key
  timed '^> \[.\] C:\\D000\\P00.BMP' Home >/dev/null
done
echo "picklist search-to-match $best_search"
echo "picklist end $best_end"
