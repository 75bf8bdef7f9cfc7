#!/bin/sh
# Makes DIR an empty directory, or with --remove removes it, whatever a test
# left there: directories taken from their owner are given back first.
# Usage: fresh_tmpdir.sh DIR [--remove]
set -eu

dir=$1
if [ -e "$dir" ]; then
  # Links met on the way are not followed.
  chmod -R u+rwx "$dir" 2>/dev/null || true
  rm -rf "$dir"
fi
if [ "${2-}" != --remove ]; then
  mkdir -p "$dir"
fi
