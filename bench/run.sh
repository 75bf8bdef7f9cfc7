#!/usr/bin/env bash
# Speed checks, bounded to a few minutes:
#   the scan against `find -iname '*.bmp'` on two generated trees, one twice
#   the other, measured in the same run on the same trees;
#   the cost of one check-list key on a long list against a short one;
#   the cost of one image-picker key with the preview beside the screen
#   against the cost without it, and the time from a key to the picture of a
#   1024x768 bitmap of 8 bits a pixel;
#   the processor time of the program waiting for a key, where checked.
# Usage: bash bench/run.sh BUILD_DIR (a build with -DZV_BENCH=ON).
# Exit status 1 when a figure misses its target or a run fails.
set -euo pipefail

build=${1:?usage: run.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
runs=5          # rounds of find and scan per tree, the best of each counts
scan_limit=60   # seconds for one scan
scan_budget=20  # seconds of scanning per tree after which no round is started

for tool in treegen scan_bench picklist_bench preview_bench; do
  if [[ ! -x $build/$tool ]]; then
    echo "run.sh: $build/$tool is missing (build with -DZV_BENCH=ON)" >&2
    exit 2
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zvbench-XXXXXX")
trap 'rm -rf "$work"' EXIT
missed=0

# calc EXPRESSION [DECIMALS]: floating-point arithmetic, two decimals unless told.
calc() { awk "BEGIN { printf \"%.${2:-2}f\", $1 }"; }

# below A B: whether number A is less than number B.
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 < b + 0) }'; }

# lower A B: the smaller number; A when B is empty.
lower() {
  if [[ -z $2 ]] || below "$1" "$2"; then echo "$1"; else echo "$2"; fi
}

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
  printf '%-24s %s   (target %s) %s\n' "$1" "$shown" "$target" "$verdict"
}

# seconds_of COMMAND...: the wall time of one run of the command.
seconds_of() {
  local start stop
  start=$(date +%s%N)
  "$@" >/dev/null
  stop=$(date +%s%N)
  calc "$((stop - start)) / 1e9" 6
}

# scan_once ROOT: "SECONDS IMAGES" of one scan of the tree, or "failed: WHY".
scan_once() {
  local csv status=0
  csv=$(timeout "$scan_limit" "$build/scan_bench" --benchmark_format=csv "$1" 2>/dev/null) ||
    status=$?
  if ((status == 124)); then
    echo "failed: took over $scan_limit s"
    return
  fi
  awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) if ($i ~ /images/) images = i }
           NR == 2 { if ($9 == "") print $3 / 1000, $images; else print "failed:", $10; done = 1 }
           END { if (!done) print "failed: no result" }' <<<"$csv"
}

echo "machine: nproc $(nproc)"
declare -A ratio
for size in small big; do
  if [[ $size == small ]]; then dirs=20000 files=200000; else dirs=40000 files=400000; fi
  root=$work/$size
  summary=$("$build/treegen" "$root" "$dirs" "$files")
  read -r _ made_dirs _ made_files _ images _ depth <<<"$summary"
  echo "tree $size: $made_dirs directories, $made_files files, $images images, depth $depth"

  found=$(find "$root" -iname '*.bmp' | wc -l)  # also warms the cache
  # Rounds alternate find and scan, so that both meet the same machine load;
  # a slow scan gets fewer rounds, which keeps the run within a few minutes.
  find_seconds="" scan_seconds="" outcome="" scanning=0 rounds=0
  while ((rounds < runs)) && below "$scanning" "$scan_budget"; do
    find_seconds=$(lower "$(seconds_of find "$root" -iname '*.bmp')" "$find_seconds")
    outcome=$(scan_once "$root")
    [[ $outcome != failed* ]] || break
    read -r seconds scanned <<<"$outcome"
    scan_seconds=$(lower "$seconds" "$scan_seconds")
    scanning=$(calc "$scanning + $seconds" 3)
    rounds=$((rounds + 1))
  done
  echo "find $size $(calc "$find_seconds" 3) s (best of $rounds), $found images"
  if [[ $outcome == failed* ]]; then
    echo "scan $size $outcome"
    missed=1
    continue
  fi
  echo "scan $size $(calc "$scan_seconds" 3) s (best of $rounds), $scanned images"
  if [[ $scanned != "$images" || $found != "$images" ]]; then
    echo "images $size MISMATCH: generated $images, find $found, scan $scanned"
    missed=1
  fi
  ratio[$size]=$(calc "$scan_seconds / $find_seconds" 6)
  check "scan/find $size" "${ratio[$size]}" 0 1.00
  rm -rf "$root"
done

if [[ -n ${ratio[small]:-} && -n ${ratio[big]:-} ]]; then
  check "growth big/small" "$(calc "${ratio[big]} / ${ratio[small]}" 6)" 0.90 1.10
fi

picklist=$("$build/picklist_bench" 2>/dev/null | awk '/^picklist per-key/ { print $NF }')
if [[ -n $picklist ]]; then
  check "picklist per-key" "$picklist" 0 1.20
else
  echo "picklist FAILED"
  missed=1
fi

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

if [[ -f $here/idle_cpu.sh && -x $build/zvsetbmp ]]; then
  bash "$here/idle_cpu.sh" "$build/zvsetbmp" || { echo "idle cpu FAILED"; missed=1; }
fi
exit "$missed"
