#!/usr/bin/env bash
# Installs the build in $1 with "make install" of the sources in $2, under a
# prefix inside a temporary DESTDIR; finds the program, stripped, and its
# manual page, completion and desktop entry there, and reads the page as man
# shows it. A build that cannot be configured is shown to say why.
set -euo pipefail

build=$1
source=$2
stage=$(mktemp -d "${TMPDIR:-/tmp}/zvinstall-XXXXXX")
trap 'rm -rf "$stage"' EXIT
prefix=/opt/zvsetbmp

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# make install builds and installs, and never installs a package.
! make -n -C "$source" install BUILD="$build" | grep -q apt-get ||
  fail "make install would install packages"
make -s -C "$source" install BUILD="$build" PREFIX="$prefix" DESTDIR="$stage" JOBS=1 >/dev/null
program="$stage$prefix/bin/zvsetbmp"
# A build that cannot be configured shows what CMake said of it.
said=$(PKG_CONFIG_LIBDIR=/nonexistent make -s -C "$source" build BUILD="$stage/unconfigured" 2>&1) &&
  fail "configured without gdk-pixbuf"
[[ "$said" == *"gdk-pixbuf-2.0"* ]] || fail "a failed configure does not say what is missing: $said"
rm -rf "$stage/unconfigured"
page="$stage$prefix/share/man/man1/zvsetbmp.1"
[[ -x "$program" ]] || fail "no program at $program"
[[ -f "$page" ]] || fail "no manual page at $page"
for file in share/bash-completion/completions/zvsetbmp share/applications/zvsetbmp.desktop; do
  [[ -f "$stage$prefix/$file" ]] || fail "no $file under $prefix"
done
grep -qx 'Terminal=true' "$stage$prefix/share/applications/zvsetbmp.desktop" ||
  fail "the desktop entry does not start the program in a terminal"
sections=$(readelf -S -W "$program")
! grep -qE '\.(symtab|debug_info) ' <<<"$sections" || fail "the program is not stripped"
outside=$(find "$stage" ! -type d ! -path "$stage$prefix/*")
[[ -z "$outside" ]] || fail "installed outside $prefix: $outside"

rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>"$stage/warnings")
[[ ! -s "$stage/warnings" ]] || fail "man warns about the page: $(cat "$stage/warnings")"
# At no width is a path, a file name or an option broken by a hyphenation.
for width in $(seq 50 120); do
  broken=$(LC_ALL=C.UTF-8 MANWIDTH=$width man -l "$page" 2>/dev/null |
    grep -oE '(^| )(-[^ ]*|[^ ]*[\\/:.(["=[][^ ]*)‐$' || true)
  [[ -z "$broken" ]] || fail "at $width columns the page breaks $broken"
done
# The tags of the OPTIONS section: its lines that start with an option.
tags=$(awk '/^OPTIONS/ { inside = 1; next } /^[A-Z]/ { inside = 0 } inside && /^ +-/' <<<"$rendered")
# Every option --help lists, each spelling, and the drive table's options.
listed=$("$program" --help | awk '/^  -/ { print $1; print $2 }' | sed -n 's/,$//; /^-/p')
for option in $listed --drive --dosbox-conf; do
  grep -qw -e "$option" <<<"$tags" || fail "the page's OPTIONS do not describe $option"
done

version=$("$program" --version | head -n 1)
[[ "$(tail -n 1 <<<"$rendered")" == *"$version"* ]] || fail "the page is not of $version"
echo "install: ok"
