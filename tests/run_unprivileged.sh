#!/bin/sh
# Runs the tests whose name holds "Unprivileged" as the user nobody, when the
# suite runs as root (as root they skip, for permissions do not bind root),
# and those whose name holds "AsAnotherUser" as root over a directory that
# nobody can reach (they skip where the build's TMPDIR lies out of its reach).
# Usage: run_unprivileged.sh TEST_BINARY
set -eu

skipped=77
if [ "$(id -u)" != 0 ]; then
  echo "not root: these tests ran with the others"
  exit "$skipped"
fi

# A copy of the binary and a temporary directory that nobody can reach,
# wherever the build and TMPDIR lie: under /tmp, removed whatever the tests
# did there.
work=$(mktemp -d /tmp/zvunpriv-XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cp "$1" "$work/tests"
chmod 755 "$work/tests"
mkdir "$work/tmp"
chown nobody:nogroup "$work/tmp"

cd "$work"
env TMPDIR="$work/tmp" "$work/tests" --gtest_filter='*AsAnotherUser*'
setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env \
  env TMPDIR="$work/tmp" "$work/tests" --gtest_filter='*Unprivileged*'
