#!/usr/bin/env bash
# Speed checks, bounded to a few minutes:
#   the scan against `find -iname '*.bmp'` on two generated trees, one twice
#   the other, measured in the same run on the same trees;
#   the cost of one check-list key on a long list against a short one.
# Usage: bash bench/run.sh BUILD_DIR (a build with -DZV_BENCH=ON).
# Exit status 1 when a figure misses its target or a run fails.
set -euo pipefail

build=${1:?usage: run.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
runs=5
scan_limit=240  # seconds for the five scans of one tree

for tool in treegen scan_bench picklist_bench; do
  [[ -x $build/$tool ]] || { echo "run.sh: $build/$tool is missing (build with -DZV_BENCH=ON)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zvbench-XXXXXX")
trap 'rm -rf "$work"' EXIT
missed=0

# calc EXPRESSION: floating-point arithmetic.
calc() { awk "BEGIN { printf \"%.2f\", $1 }"; }

# check NAME VALUE LOW HIGH: prints the figure and whether it is on target.
check() {
  local verdict
  verdict=$(awk -v v="$2" -v lo="$3" -v hi="$4" 'BEGIN { print (v >= lo && v <= hi) ? "ok" : "MISSED" }')
  printf '%-24s %s   (target %s to %s) %s\n' "$1" "$2" "$3" "$4" "$verdict"
  [[ $verdict == ok ]] || missed=1
}

# best_find ROOT: the fastest of $runs finds, in seconds.
best_find() {
  local best="" start stop
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    find "$1" -iname '*.bmp' >/dev/null
    stop=$(date +%s%N)
    best=$(awk -v t=$(((stop - start) / 1000)) -v b="$best" 'BEGIN { t /= 1e6; print (b == "" || t < b) ? t : b }')
  done
  echo "$best"
}

# best_scan ROOT: "SECONDS IMAGES" of the fastest of the benchmark's scans.
best_scan() {
  timeout "$scan_limit" "$build/scan_bench" --benchmark_format=csv \
    --benchmark_report_aggregates_only=true "$1" 2>/dev/null |
    awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) if ($i ~ /images/) images = i }
             $1 ~ /_min"?$/ { print $3 / 1000, $images }'
}

echo "machine: nproc $(nproc)"
declare -A ratio
for size in small big; do
  if [[ $size == small ]]; then dirs=20000 files=200000; else dirs=40000 files=400000; fi
  root=$work/$size
  read -r _ made_dirs _ made_files _ images _ depth < <("$build/treegen" "$root" "$dirs" "$files")
  echo "tree $size: $made_dirs directories, $made_files files, $images images, depth $depth"

  found=$(find "$root" -iname '*.bmp' | wc -l)  # also warms the cache
  find_seconds=$(best_find "$root")
  echo "find $size $find_seconds s (best of $runs), $found images"

  if ! read -r scan_seconds scanned < <(best_scan "$root") || [[ -z ${scanned:-} ]]; then
    echo "scan $size FAILED or took over $scan_limit s"
    missed=1
    continue
  fi
  echo "scan $size $scan_seconds s (best of $runs), $scanned images"
  if [[ $scanned != "$images" || $found != "$images" ]]; then
    echo "images $size MISMATCH: generated $images, find $found, scan $scanned"
    missed=1
  fi
  ratio[$size]=$(calc "$scan_seconds / $find_seconds")
  check "scan/find $size" "${ratio[$size]}" 0 1.00
  rm -rf "$root"
done

if [[ -n ${ratio[small]:-} && -n ${ratio[big]:-} ]]; then
  check "growth big/small" "$(calc "${ratio[big]} / ${ratio[small]}")" 0.90 1.10
fi

picklist=$("$build/picklist_bench" 2>/dev/null | awk '/^picklist per-key/ { print $NF }')
if [[ -n $picklist ]]; then
  check "picklist per-key ratio" "$picklist" 0 1.20
else
  echo "picklist FAILED"
  missed=1
fi

if [[ -f $here/idle_cpu.sh ]]; then
  bash "$here/idle_cpu.sh" "$build" || missed=1
fi
exit "$missed"
