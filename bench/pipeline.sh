#!/usr/bin/env bash
# Times the whole ohmpair-list pipeline: every integer target from 99 to
# 2,000,000 on stdin, CSV at class 3, output to /dev/null.
#
# Usage: bench/pipeline.sh [--jobs LIST] [PATH_TO_OHMPAIR_LIST] [RUNS] [-- EXTRA OPTIONS...]
# Default: build/src/ohmpair-list, 5 runs, on one core. --jobs 1,2,4,8,15
# runs the pipeline once per thread count N in the list, with --jobs N on
# cores 0 to N-1, and adds how each count scales against the first.
# Prints each run's wall time, the best, the median and the worst, the rows
# written and the machine.
set -euo pipefail

jobs_list=
if [[ ${1:-} == "--jobs" ]]; then
  jobs_list=${2:?--jobs needs a list such as 1,2,4,8,15}
  shift 2
fi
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
seq 99 2000000 > "$input"

# The CPU time of each run too (user and system, all threads): it tells
# threads that wait apart from cores a shared machine keeps busy.
timer=()
cpu_file=$(mktemp)
trap 'rm -f "$input" "$cpu_file"' EXIT
if [[ -x /usr/bin/time ]]; then timer=(/usr/bin/time -o "$cpu_file" -f '%U %S'); fi

have_taskset=false
if command -v taskset > /dev/null; then have_taskset=true; fi

# Runs the pipeline RUNS times on the first $1 cores (pinning keeps the
# scheduler from moving it between cores mid-run) with the given options;
# prints each run and leaves "best median worst" in $summary.
time_runs() {
  local cores=$1
  shift
  local pin=()
  if $have_taskset; then pin=(taskset -c "0-$(( cores - 1 ))"); fi
  local times=() run start end seconds cpu=()
  for (( run = 1; run <= runs; run++ )); do
    start=$(date +%s%N)
    "${timer[@]}" "${pin[@]}" "$binary" "$@" < "$input" > /dev/null
    end=$(date +%s%N)
    seconds=$(awk -v ns=$(( end - start )) 'BEGIN { printf "%.3f", ns / 1e9 }')
    times+=("$seconds")
    if [[ -n ${timer[*]} ]]; then
      printf 'run %d: %.3f s, CPU %s s\n' "$run" "$seconds" \
        "$(awk '{ printf "%.2f", $1 + $2 }' "$cpu_file")"
    else
      printf 'run %d: %.3f s\n' "$run" "$seconds"
    fi
  done
  local sorted
  sorted=$(printf '%s\n' "${times[@]}" | sort -n)
  summary="$(head -n 1 <<< "$sorted") $(sed -n "$(( (runs + 1) / 2 ))p" <<< "$sorted") $(tail -n 1 <<< "$sorted")"
}

rows=$("$binary" "${options[@]}" < "$input" | wc -l)
if [[ -z $jobs_list ]]; then
  time_runs 1 "${options[@]}"
  read -r best median worst <<< "$summary"
  printf 'targets: %d, rows: %d (header included), options: %s\n' \
    "$(wc -l < "$input")" "$rows" "${options[*]}"
  printf 'best %.3f s, median %.3f s, worst %.3f s\n' "$best" "$median" "$worst"
else
  report=()
  base=
  for n in ${jobs_list//,/ }; do
    echo "--jobs $n on $n cores:"
    time_runs "$n" "${options[@]}" --jobs "$n"
    read -r best median worst <<< "$summary"
    base=${base:-$best}
    report+=("$(awk -v n="$n" -v b="$best" -v m="$median" -v w="$worst" -v one="$base" \
      'BEGIN { printf "%3d threads: best %.3f s, median %.3f s, worst %.3f s, speed-up %.2f", n, b, m, w, one / b }')")
  done
  printf 'targets: %d, rows: %d (header included), options: %s\n' \
    "$(wc -l < "$input")" "$rows" "${options[*]}"
  printf '%s\n' "${report[@]}"
fi
printf 'machine: %s, %s cores, load average %s\n' \
  "$(lscpu | sed -n 's/^Model name: *//p' | head -n 1)" "$(nproc)" \
  "$(cut -d ' ' -f 1-3 /proc/loadavg)"
