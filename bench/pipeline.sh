#!/usr/bin/env bash
# Times the whole ohmpair-list pipeline: every integer target from 99 to
# 2,000,000 on stdin, CSV at class 3, output to /dev/null, on one core.
#
# Usage: bench/pipeline.sh [PATH_TO_OHMPAIR_LIST] [RUNS] [-- EXTRA OPTIONS...]
# Default: build/src/ohmpair-list, 5 runs. Prints each run's wall time, the
# best and the median, the rows written and the machine.
set -euo pipefail

binary=${1:-build/src/ohmpair-list}
runs=${2:-5}
shift $(( $# < 2 ? $# : 2 ))
if [[ ${1:-} == "--" ]]; then shift; fi
options=(--format csv --class 3 "$@")

if [[ ! -x $binary ]]; then
  echo "no executable at $binary (build first, or pass its path)" >&2
  exit 2
fi

input=$(mktemp)
trap 'rm -f "$input"' EXIT
seq 99 2000000 > "$input"

# One core: the program is single-threaded, and pinning keeps the scheduler
# from moving it between cores mid-run.
pin=()
if command -v taskset > /dev/null; then pin=(taskset -c 0); fi

rows=$("${pin[@]}" "$binary" "${options[@]}" < "$input" | wc -l)
times=()
for (( run = 1; run <= runs; run++ )); do
  start=$(date +%s%N)
  "${pin[@]}" "$binary" "${options[@]}" < "$input" > /dev/null
  end=$(date +%s%N)
  seconds=$(awk -v ns=$(( end - start )) 'BEGIN { printf "%.3f", ns / 1e9 }')
  times+=("$seconds")
  printf 'run %d: %.3f s\n' "$run" "$seconds"
done

sorted=$(printf '%s\n' "${times[@]}" | sort -n)
best=$(head -n 1 <<< "$sorted")
median=$(sed -n "$(( (runs + 1) / 2 ))p" <<< "$sorted")
printf 'targets: %d, rows: %d (header included), options: %s\n' \
  "$(wc -l < "$input")" "$rows" "${options[*]}"
printf 'best %.3f s, median %.3f s\n' "$best" "$median"
printf 'machine: %s, %s cores\n' \
  "$(lscpu | sed -n 's/^Model name: *//p' | head -n 1)" "$(nproc)"
