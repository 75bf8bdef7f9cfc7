#!/usr/bin/env bash
# Speed checks, bounded to several minutes, each measured in the same run on
# the same generated trees (wall time, processor time, peak memory; the
# median of at least five rounds and the least; ratios paired within each
# round, so that both runs met the same machine load, which is shown):
#   the scan as a user sees it (the program in a terminal, from the key that
#   starts it to the image picker drawn; bench/scan_endtoend.sh) and in the
#   benchmark's own process, against `fdfind -u -e bmp . ROOT` and
#   `find ROOT -iname '*.bmp'` on the local disk (warm cache): a tree of
#   200,000 files and one of 1,000,000, one directory of 200,000 8.3 names
#   and one of 200,000 long names, chains of 3,000 and 10,000 directories
#   (where fd finds nothing past the host's path limit, so only find is a
#   measure);
#   the scan against fd through a FUSE pass-through of the 200,000 (bindfs);
#   on every one of those trees, the floor beside them: bench/floorwalk, a
#   bare walker as fast as the machine allows (a thread per processor, each
#   with a queue of its own and stealing, raw getdents64), which must find
#   every image of the host as fd and find do; "user/floor" and "scan/floor"
#   say how far the scan is from it, with no target;
#   the cost of one check-list key on a long list against a short one;
#   the time from "/" and a word to the arrow on its match, and for End, in
#   a check list of 100,000 images, in-process and in the real terminal;
#   the cost of one image-picker key with the preview beside the screen
#   against the cost without it, the time from a key to the picture of a
#   1024x768 bitmap of 8 bits a pixel, and that time in a directory of
#   200,036 entries against one of 36;
#   the time ESC takes to act as deep as DOS reaches, with 40,000 directories
#   below;
#   the time the program takes to end while a read waits for good in the
#   kernel (a stopped FUSE daemon);
#   the processor time and the context switches of the program waiting for
#   a key, on the help screen and on the image picker after a scan.
# Usage: bash bench/run.sh BUILD_DIR (a build with -DZV_BENCH=ON).
# Exit status 1 when a figure misses its target or a run fails.
set -euo pipefail

build=${1:?usage: run.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
runs=7           # rounds per tree at most
least_runs=5     # rounds per tree at least
round_budget=40  # seconds per tree after which no further round is started
tool_limit=60    # seconds for one run of one tool
chain_depths=(3000 10000)

for tool in treegen measure floorwalk scan_bench picklist_bench picklist_jump_bench preview_bench; do
  if [[ ! -x $build/$tool ]]; then
    echo "run.sh: $build/$tool is missing (build with -DZV_BENCH=ON)" >&2
    exit 2
  fi
done
for tool in fdfind bindfs fusermount; do
  if ! command -v "$tool" >/dev/null; then
    echo "run.sh: $tool is missing (make bench installs it)" >&2
    exit 2
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zvbench-XXXXXX")
mounted=""
cleanup() {
  [[ -z $mounted ]] || fusermount -u "$mounted" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
missed=0

# calc EXPRESSION [DECIMALS]: floating-point arithmetic, two decimals unless told.
calc() { awk "BEGIN { printf \"%.${2:-2}f\", $1 }"; }

# below A B: whether number A is less than number B.
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 < b + 0) }'; }

# check NAME VALUE LOW HIGH: prints the figure and whether it is on target
# (LOW 0: an upper bound only).
check() {
  local shown target="<= $4" verdict=ok
  shown=$(calc "$2")
  [[ $3 == 0 ]] || target="$3 to $4"
  if below "$shown" "$3" || below "$4" "$shown"; then
    verdict=MISSED
    missed=1
  fi
  printf '%-28s %s   (target %s) %s\n' "$1" "$shown" "$target" "$verdict"
}

# The tools, each as a command line ending in the tree's root.
declare -A command=(
  [find]="find ROOT -iname *.bmp"
  [fd]="fdfind -u -e bmp . ROOT"
  [floor]="$build/floorwalk ROOT"
  [scan]="$build/scan_bench --benchmark_format=csv ROOT"
)

# found TOOL OUTPUT_FILE: how many images the tool's output names.
found() {
  if [[ $1 == scan ]]; then
    awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) if ($i ~ /images/) c = i }
             NR == 2 { print ($9 == "" ? $c : "failed: " $10) }' "$2"
  else
    wc -l <"$2"
  fi
}

# Figures per "TOOL@PLACE", a line per round: wall, cpu, peak, images.
declare -A runs_of

# run_once KEY ROOT: one measured run of the tool of KEY (TOOL@PLACE) on ROOT;
# its wall seconds go to last_wall.
run_once() {
  local tool=${1%@*} line status seconds used rss count
  local -a argv
  if [[ $tool == user ]]; then
    line=$(timeout "$tool_limit" bash "$here/scan_endtoend.sh" "$build/zvsetbmp" "$2" 2>/dev/null) ||
      line="$tool_limit 0 0"
    read -r seconds used rss <<<"$line"
    count=-
  else
    read -r -a argv <<<"${command[$tool]//ROOT/$2}"
    line=$(timeout "$tool_limit" "$build/measure" "$work/out" "${argv[@]}" 2>/dev/null) ||
      line="$tool_limit 0 0 124"
    read -r seconds used rss status <<<"$line"
    count=$(found "$tool" "$work/out")
    if ((status != 0)); then
      count="failed(exit-status-$status)"
    fi
  fi
  runs_of[$1]+="$seconds $used $rss $count"$'\n'
  last_wall=$seconds
}

# rounds ROOT KEY...: runs the tools one after the other in each round, so
# that the ratios of a round are of runs that met the same machine load; a
# slow tree gets fewer rounds, never fewer than the least.
loads=""
rounds() {
  local root=$1 spent=0 round key
  shift
  for key in "$@"; do runs_of[$key]=""; done
  for ((round = 0; round < runs; round++)); do
    ((round < least_runs)) || below "$spent" "$round_budget" || break
    loads+="$(cut -d' ' -f1 /proc/loadavg) "
    for key in "$@"; do
      run_once "$key" "$root"
      spent=$(calc "$spent + $last_wall" 3)
    done
  done
}

# column KEY N: field N of each round of KEY, a line each.
column() { awk -v n="$2" 'NF { print $n }' <<<"${runs_of[$1]}"; }
# median_min: of the numbers on standard input, "MEDIAN MIN".
median_min() { sort -g | awk '{ v[NR] = $1 } END { printf "%.6f %.6f", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[1] }'; }
# paired KEY_A KEY_B: the wall time of A over that of B in each round, "MEDIAN MIN".
paired() { paste <(column "$1" 1) <(column "$2" 1) | awk '{ print $1 / $2 }' | median_min; }

# report HOST_IMAGES DOS_IMAGES KEY...: each tool's median (and least) wall
# time, processor time and peak memory, and whether it found every image: fd
# and find those of the host, the scan those DOS sees (as a scan that reads
# each directory in turn finds them; DOS names can make a few more or fewer).
report() {
  local host=$1 dos=$2 key expected got
  shift 2
  for key in "$@"; do
    read -r wmed wmin <<<"$(column "$key" 1 | median_min)"
    read -r cmed _ <<<"$(column "$key" 2 | median_min)"
    read -r pmed _ <<<"$(column "$key" 3 | median_min)"
    got=$(column "$key" 4 | sort -u | paste -sd/)
    printf '%-14s wall %7.3f s (least %7.3f)   cpu %7.3f s   peak %7.1f MiB   %s images\n' \
      "$key" "$wmed" "$wmin" "$cmed" "$(calc "$pmed / 1024" 1)" "$got"
    expected=$host
    [[ $key != scan@* ]] || expected=$dos
    if [[ $key != user@* && $key != fd@chain* && $got != "$expected" ]]; then
      echo "$key MISMATCH: expected $expected images"
      missed=1
    fi
  done
}

# show_paired NAME KEY_A KEY_B: A's wall time over B's, paired within each
# round, the median and the least, with no target.
show_paired() {
  local med least
  read -r med least <<<"$(paired "$2" "$3")"
  printf '%-28s %s   (least %s of %d rounds)\n' "$1" "$(calc "$med")" "$(calc "$least")" \
    "$(column "$2" 1 | wc -l)"
}

# against_floor PLACE: how far the scan is from the floor there.
against_floor() {
  show_paired "user/floor $1" "user@$1" "floor@$1"
  show_paired "scan/floor $1" "scan@$1" "floor@$1"
}

# check_paired NAME KEY_A KEY_B HIGH: A's wall time over B's, paired within
# each round: the median must be at most HIGH; the least is shown beside it.
check_paired() {
  local med least
  read -r med least <<<"$(paired "$2" "$3")"
  check "$1" "$med" 0 "$4"
  printf '%-28s %s (least of %d rounds)\n' "" "$(calc "$least")" "$(column "$2" 1 | wc -l)"
}

# dos_images ROOT: how many images DOS sees, found by a scan that reads each
# directory only as it enters it.
dos_images() {
  "$build/scan_bench" --benchmark_format=csv --in-turn "$1" >"$work/out" 2>/dev/null || true
  found scan "$work/out"
}

# wide ROOT KIND: one directory of 200,000 files, 8.3 names or long ones, a
# tenth of them images.
wide() {
  mkdir -p "$1"
  if [[ $2 == short ]]; then
    (cd "$1" && seq -f 'F%07g' 0 199999 | awk '{ print $1 (NR % 10 == 1 ? ".BMP" : ".TXT") }' |
      xargs touch)
  else
    (cd "$1" && seq -f '%06g' 0 199999 |
      awk '{ print "Holiday picture number " $1 (NR % 10 == 1 ? ".bmp" : ".txt") }' |
      tr '\n' '\0' | xargs -0 touch)
  fi
}

echo "machine: nproc $(nproc), load $(cut -d' ' -f1-3 /proc/loadavg) at start"
echo "user: the program in a terminal, from the Enter that starts the scan to the image"
echo "      picker drawn; scan: the same scan in the benchmark's own process"
for tree in 200k 1m; do
  if [[ $tree == 200k ]]; then dirs=20000 files=200000; else dirs=100000 files=1000000; fi
  root=$work/$tree
  read -r _ made_dirs _ made_files _ generated _ depth <<<"$("$build/treegen" "$root" "$dirs" "$files")"
  echo "tree $tree: $made_dirs directories, $made_files files, $generated images, depth $depth"
  find "$root" >/dev/null # warms the cache
  rounds "$root" "user@$tree" "scan@$tree" "fd@$tree" "find@$tree" "floor@$tree"
  in_turn=$(dos_images "$root")
  echo "DOS sees $in_turn images (a scan reading each directory in turn)"
  report "$generated" "$in_turn" "user@$tree" "scan@$tree" "fd@$tree" "find@$tree" "floor@$tree"
  check_paired "user/fd $tree" "user@$tree" "fd@$tree" 0.50
  check_paired "scan/fd $tree" "scan@$tree" "fd@$tree" 0.50
  check_paired "user/find $tree" "user@$tree" "find@$tree" 1.00
  against_floor "$tree"
  if [[ $tree == 200k ]]; then
    mkdir "$work/fuse"
    if bindfs "$root" "$work/fuse"; then
      mounted=$work/fuse
      rounds "$mounted" user@fuse scan@fuse fd@fuse floor@fuse
      report "$generated" "$in_turn" user@fuse scan@fuse fd@fuse floor@fuse
      check_paired "user/fd bindfs" user@fuse fd@fuse 1.00
      against_floor fuse
      fusermount -u "$mounted"
      mounted=""
    else
      echo "bindfs: cannot mount $root"
      missed=1
    fi
  fi
  rm -rf "$root"
done

for kind in short long; do
  root=$work/wide-$kind
  wide "$root" "$kind"
  echo "tree wide-$kind: one directory of 200,000 files ($kind names), 20,000 images"
  find "$root" >/dev/null
  rounds "$root" "user@wide-$kind" "scan@wide-$kind" "fd@wide-$kind" "find@wide-$kind" \
    "floor@wide-$kind"
  report 20000 "$(dos_images "$root")" "user@wide-$kind" "scan@wide-$kind" "fd@wide-$kind" \
    "find@wide-$kind" "floor@wide-$kind"
  check_paired "user/find wide $kind" "user@wide-$kind" "find@wide-$kind" 1.20
  against_floor "wide-$kind"
  rm -rf "$root"
done

for depth in "${chain_depths[@]}"; do
  root=$work/chain
  "$build/treegen" --chain "$root" "$depth" >/dev/null
  echo "tree chain: $depth directories deep, one image at the bottom, past where DOS reaches"
  find "$root" >/dev/null
  rounds "$root" "user@chain$depth" "scan@chain$depth" "fd@chain$depth" "find@chain$depth" \
    "floor@chain$depth"
  report 1 "$(dos_images "$root")" "user@chain$depth" "scan@chain$depth" "fd@chain$depth" \
    "find@chain$depth" "floor@chain$depth"
  echo "fd@chain$depth: fd finds nothing whose path is past the host's path limit," \
    "so it is not compared"
  check_paired "user/find chain $depth" "user@chain$depth" "find@chain$depth" 1.20
  against_floor "chain$depth"
  rm -rf "$root"
done
echo "load at each round: $loads"

picklist=$("$build/picklist_bench" 2>/dev/null | awk '/^picklist per-key/ { print $NF }')
if [[ -n $picklist ]]; then
  check "picklist per-key" "$picklist" 0 1.20
else
  echo "picklist FAILED"
  missed=1
fi

# check_jumps WHERE OUTPUT SEARCH_LIMIT END_LIMIT: the two figures of a
# check-list jump benchmark, in milliseconds.
check_jumps() {
  local search end
  search=$(awk '/^picklist search-to-match/ { print $NF }' <<<"$2")
  end=$(awk '/^picklist end/ { print $NF }' <<<"$2")
  if [[ -n $search && -n $end ]]; then
    check "$1: search to match, 100,000 (ms)" "$search" 0 "$3"
    check "$1: End, 100,000 (ms)" "$end" 0 "$4"
  else
    echo "$1: picklist jumps FAILED"
    missed=1
  fi
}
check_jumps in-process "$("$build/picklist_jump_bench" 2>/dev/null)" 50 5

preview=$("$build/preview_bench" 2>/dev/null)
shown=$(awk '/^preview per-key/ { print $NF }' <<<"$preview")
picture=$(awk '/^preview key-to-picture ms/ { print $NF }' <<<"$preview")
wide_picture=$(awk '/^preview key-to-picture wide/ { print $NF }' <<<"$preview")
if [[ -n $shown && -n $picture && -n $wide_picture ]]; then
  check "preview per-key" "$shown" 0 1.10
  echo "preview key-to-picture   $picture ms (1024x768, 8 bits a pixel)"
  check "preview picture 200,036/36" "$wide_picture" 0 2.00
else
  echo "preview FAILED"
  missed=1
fi

if [[ -x $build/zvsetbmp ]]; then
  check_jumps terminal "$(bash "$here/picklist_terminal.sh" "$build/zvsetbmp" 2>/dev/null || true)" 100 100
fi

if [[ -x $build/zvsetbmp ]]; then
  esc=$(bash "$here/esc_latency.sh" "$build/zvsetbmp" "$build/treegen" | awk '{ print $NF }') || esc=""
  if [[ -n $esc ]]; then
    check "ESC as deep as DOS goes (ms)" "$esc" 0 100
  else
    echo "esc latency FAILED"
    missed=1
  fi
fi

if [[ -x $build/zvsetbmp ]]; then
  stuck=$(bash "$here/stuck_exit.sh" "$build/zvsetbmp") || stuck=""
  if [[ -z $stuck ]]; then
    echo "stuck exit FAILED"
    missed=1
  elif [[ $stuck == stuck_exit_skipped* ]]; then
    echo "$stuck"
  else
    check "exit, stuck read, ESC ESC (ms)" "$(awk '/escape/ { print $2 }' <<<"$stuck")" 0 2000
    check "exit, stuck read, SIGTERM (ms)" "$(awk '/_term_ms/ { print $2 }' <<<"$stuck")" 0 100
    check "exit, stuck scan, SIGTERM (ms)" "$(awk '/term_scan/ { print $2 }' <<<"$stuck")" 0 100
  fi
fi

if [[ -f $here/idle_cpu.sh && -x $build/zvsetbmp ]]; then
  bash "$here/idle_cpu.sh" "$build/zvsetbmp" || { echo "idle cpu FAILED"; missed=1; }
fi
exit "$missed"
