#!/usr/bin/env bash
# Speed checks, bounded to a few minutes, each measured in the same run on
# the same generated trees (wall time, processor time, peak memory):
#   the scan against `fdfind -u -e bmp . ROOT` and `find ROOT -iname '*.bmp'`
#   on the local disk (warm cache), on two trees, one twice the other;
#   the scan against fd through a FUSE pass-through of the smaller tree
#   (bindfs);
#   the scan against find on a chain of directories deeper than the host's
#   path limit;
#   the cost of one check-list key on a long list against a short one;
#   the time from "/" and a word to the arrow on its match, and for End, in
#   a check list of 100,000 images, in-process and in the real terminal;
#   the cost of one image-picker key with the preview beside the screen
#   against the cost without it, and the time from a key to the picture of a
#   1024x768 bitmap of 8 bits a pixel;
#   the time ESC takes to act at the bottom of a chain of 10,000 directories;
#   the time the program takes to end while a read waits for good in the
#   kernel (a stopped FUSE daemon);
#   the processor time and the context switches of the program waiting for
#   a key, on the help screen and on the image picker after a scan.
# Usage: bash bench/run.sh BUILD_DIR (a build with -DZV_BENCH=ON).
# Exit status 1 when a figure misses its target or a run fails.
set -euo pipefail

build=${1:?usage: run.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
runs=5           # rounds per tree; each tool's fastest round counts
round_budget=40  # seconds per tree after which no further round is started
tool_limit=60    # seconds for one run of one tool
chain_depth=3000

for tool in treegen measure scan_bench picklist_bench picklist_jump_bench preview_bench; do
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

# Best figures per "TOOL@PLACE": wall, cpu, peak, images.
declare -A wall cpu peak images

# run_once KEY ROOT: one measured run of the tool of KEY (TOOL@PLACE) on ROOT,
# kept when it is the fastest so far; its wall seconds go to last_wall.
run_once() {
  local tool=${1%@*} line status seconds used rss count
  local -a argv
  read -r -a argv <<<"${command[$tool]//ROOT/$2}"
  line=$(timeout "$tool_limit" "$build/measure" "$work/out" "${argv[@]}" 2>/dev/null) ||
    line="$tool_limit 0 0 124"
  read -r seconds used rss status <<<"$line"
  count=$(found "$tool" "$work/out")
  if ((status != 0)); then
    count="failed (exit status $status)"
  fi
  if [[ -z ${wall[$1]:-} ]] || below "$seconds" "${wall[$1]}"; then
    wall[$1]=$seconds cpu[$1]=$used peak[$1]=$rss images[$1]=$count
  fi
  last_wall=$seconds
}

# rounds ROOT KEY...: alternates the tools round by round, so that all meet
# the same machine load; a slow tree gets fewer rounds.
rounds() {
  local root=$1 spent=0 round key
  shift
  for ((round = 0; round < runs; round++)); do
    below "$spent" "$round_budget" || break
    for key in "$@"; do
      run_once "$key" "$root"
      spent=$(calc "$spent + $last_wall" 3)
    done
  done
}

# report HOST_IMAGES DOS_IMAGES KEY...: the figures, and whether every tool
# found every image: fd and find those of the host, the scan those DOS sees
# (as a scan that reads each directory in turn finds them; DOS names can make
# a few more or fewer).
report() {
  local host=$1 dos=$2 key expected
  shift 2
  for key in "$@"; do
    printf '%-12s wall %7.3f s   cpu %7.3f s   peak %7.1f MiB   %s images\n' "$key" \
      "${wall[$key]}" "${cpu[$key]}" "$(calc "${peak[$key]} / 1024" 1)" "${images[$key]}"
    expected=$host
    [[ $key != scan@* ]] || expected=$dos
    if [[ ${images[$key]} != "$expected" ]]; then
      echo "$key MISMATCH: expected $expected images"
      missed=1
    fi
  done
}

# dos_images ROOT: how many images DOS sees, found by a scan that reads each
# directory only as it enters it.
dos_images() {
  "$build/scan_bench" --benchmark_format=csv --in-turn "$1" >"$work/out" 2>/dev/null || true
  found scan "$work/out"
}

# ratio KEY_A KEY_B: wall time of A over that of B.
ratio() { calc "${wall[$1]} / ${wall[$2]}" 6; }

echo "machine: nproc $(nproc)"
for size in small big; do
  if [[ $size == small ]]; then dirs=20000 files=200000; else dirs=40000 files=400000; fi
  root=$work/$size
  read -r _ made_dirs _ made_files _ generated _ depth <<<"$("$build/treegen" "$root" "$dirs" "$files")"
  echo "tree $size: $made_dirs directories, $made_files files, $generated images, depth $depth"
  find "$root" >/dev/null # warms the cache
  keys=("find@$size" "fd@$size" "scan@$size")
  if [[ $size == small ]]; then
    mkdir "$work/fuse"
    if bindfs "$root" "$work/fuse"; then
      mounted=$work/fuse
      keys+=("fd@fuse" "scan@fuse")
    else
      echo "bindfs: cannot mount $root"
      missed=1
    fi
  fi
  rounds "$root" "find@$size" "fd@$size" "scan@$size"
  if [[ -n $mounted ]]; then
    rounds "$mounted" "fd@fuse" "scan@fuse"
  fi
  in_turn=$(dos_images "$root")
  echo "DOS sees $in_turn images (a scan reading each directory in turn)"
  report "$generated" "$in_turn" "${keys[@]}"
  check "scan/fd $size" "$(ratio "scan@$size" "fd@$size")" 0 1.00
  check "scan/find $size" "$(ratio "scan@$size" "find@$size")" 0 0.50
  if [[ -n $mounted ]]; then
    check "scan/fd bindfs" "$(ratio scan@fuse fd@fuse)" 0 1.00
    fusermount -u "$mounted"
    mounted=""
  fi
  rm -rf "$root"
done
# Against find on a tree twice the size: at most as much more as find takes
# (reading in parallel, the scan may well grow less).
check "growth big/small (vs find)" \
  "$(calc "$(ratio scan@big find@big) / $(ratio scan@small find@small)" 6)" 0 1.10

root=$work/chain
"$build/treegen" --chain "$root" "$chain_depth" >/dev/null
echo "tree chain: $chain_depth directories deep"
find "$root" >/dev/null
rounds "$root" find@chain scan@chain
report 1 1 find@chain scan@chain
check "scan/find chain" "$(ratio scan@chain find@chain)" 0 2.00
rm -rf "$root"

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
picture=$(awk '/^preview key-to-picture/ { print $NF }' <<<"$preview")
if [[ -n $shown && -n $picture ]]; then
  check "preview per-key" "$shown" 0 1.10
  echo "preview key-to-picture   $picture ms (1024x768, 8 bits a pixel)"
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
    check "ESC at depth 10,000 (ms)" "$esc" 0 100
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
