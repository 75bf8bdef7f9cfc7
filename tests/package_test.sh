#!/usr/bin/env bash
# Builds the Debian package as a packager does, "dpkg-buildpackage -us -uc
# -b" in a clean clone of the sources in $1 (their committed state), with
# its tests run by dh_auto_test, then checks it with lintian, which must
# report no error and no warning, and looks at what the .deb installs.
# Skipped where dpkg-buildpackage is not installed or $1 is not a git
# checkout. ZV_PACKAGE_JOBS (default 2) is the build's parallel option.
set -euo pipefail

source=$1
skipped=77
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
if ! command -v dpkg-buildpackage >/dev/null; then
  echo "dpkg-buildpackage is not installed"
  exit "$skipped"
fi
if ! git -C "$source" rev-parse --verify -q HEAD >/dev/null; then
  echo "$source is not a git checkout"
  exit "$skipped"
fi
command -v lintian >/dev/null || fail "lintian is not installed (make deps-test installs it)"

work=$(mktemp -d "${TMPDIR:-/tmp}/zvpackage-XXXXXX")
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
git clone -q "$source" "$work/zvsetbmp"
if ! (cd "$work/zvsetbmp" &&
  DEB_BUILD_OPTIONS="parallel=${ZV_PACKAGE_JOBS:-2}" dpkg-buildpackage -us -uc -b) \
  >"$work/build.log" 2>&1; then
  tail -n 60 "$work/build.log" >&2
  fail "dpkg-buildpackage failed"
fi
grep -q 'tests passed' "$work/build.log" || fail "the package's build ran no tests"

changes=$(echo "$work"/zvsetbmp_*.changes)
deb=$(echo "$work"/zvsetbmp_*_*.deb)
[[ -f "$changes" && -f "$deb" ]] || fail "no .changes or .deb: $(ls "$work")"
status=0
lintian --fail-on error,warning "$changes" >"$work/lintian.log" 2>&1 || status=$?
# As root, lintian says so first, which is no finding.
lintian_output=$(grep -v '^running with root privileges is not recommended!$' "$work/lintian.log" || true)
((status == 0)) || fail "lintian: $lintian_output"
echo "lintian: ${lintian_output:-no error, no warning}"

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for file in bin/zvsetbmp share/man/man1/zvsetbmp.1.gz share/bash-completion/completions/zvsetbmp \
  share/applications/zvsetbmp.desktop share/doc/zvsetbmp/copyright; do
  grep -qx "./usr/$file" <<<"$contents" || fail "the package does not install /usr/$file"
done
outside=$(grep -v -e '^\./$' -e '^\./usr/' <<<"$contents" || true)
[[ -z "$outside" ]] || fail "the package installs outside /usr: $outside"
echo "package: ok, $(basename "$deb"), $(stat -c %s "$deb") bytes"
