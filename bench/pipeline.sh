#!/usr/bin/env bash
# Times the whole ohmpair-list pipeline: every integer target from 99 to
# 2,000,000 on stdin, CSV at class 3, output to /dev/null.
#
# Usage: bench/pipeline.sh [--jobs LIST] [--input FILE] [--first-core C]
#                          [PATH_TO_OHMPAIR_LIST] [RUNS] [-- EXTRA OPTIONS...]
# Default: build/src/ohmpair-list, 5 runs, on one core. --jobs 1,2,4,8,15
# runs the pipeline once per thread count N in the list, with --jobs N on
# cores C to C+N-1 (C is 0 unless --first-core; the last N cores where
# those would run past the machine's), and adds how each count scales
# against the first. --input takes the targets from FILE instead.
# Prints each run's wall time, the best, the median and the worst, the rows
# written and the machine.
set -euo pipefail

jobs_list=
targets_file=
first_core=0
while [[ ${1:-} == --jobs || ${1:-} == --input || ${1:-} == --first-core ]]; do
  case $1 in
    --jobs) jobs_list=${2:?--jobs needs a list such as 1,2,4,8,15} ;;
    --input) targets_file=${2:?--input needs a file of targets} ;;
    --first-core) first_core=${2:?--first-core needs a core number} ;;
  esac
  shift 2
done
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
if [[ -n $targets_file ]]; then cp "$targets_file" "$input"; else seq 99 2000000 > "$input"; fi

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
  local from=$first_core
  if (( from + cores > $(nproc) )); then from=$(( $(nproc) - cores )); fi
  if (( from < 0 )); then from=0; fi
  if $have_taskset; then pin=(taskset -c "$from-$(( from + cores - 1 ))"); fi
  local times=() run start end seconds cpu=()
  for (( run = 1; run <= runs; run++ )); do
    start=$(date +%s%N)
    "${timer[@]}" "${pin[@]}" "$binary" "$@" < "$input" > /dev/null
    end=$(date +%s%N)
    seconds=$(awk -v ns=$(( end - start )) 'BEGIN { printf "%.3f", ns / 1e9 }')
    times+=("$seconds")
    if [[ -n ${timer[*]} ]]; then
      cpu+=("$(awk '{ printf "%.2f", $1 + $2 }' "$cpu_file")")
      printf 'run %d: %.3f s, CPU %s s\n' "$run" "$seconds" "${cpu[-1]}"
    else
      printf 'run %d: %.3f s\n' "$run" "$seconds"
    fi
  done
  local sorted
  sorted=$(printf '%s\n' "${times[@]}" | sort -n)
  summary="$(head -n 1 <<< "$sorted") $(sed -n "$(( (runs + 1) / 2 ))p" <<< "$sorted") $(tail -n 1 <<< "$sorted")"
  cpu_median=
  cpu_range=
  if (( ${#cpu[@]} > 0 )); then
    local cpu_sorted
    cpu_sorted=$(printf '%s\n' "${cpu[@]}" | sort -n)
    cpu_median=$(sed -n "$(( (runs + 1) / 2 ))p" <<< "$cpu_sorted")
    cpu_range="$(head -n 1 <<< "$cpu_sorted")-$(tail -n 1 <<< "$cpu_sorted")"
  fi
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
  cpu_base=
  for n in ${jobs_list//,/ }; do
    echo "--jobs $n on $n cores:"
    time_runs "$n" "${options[@]}" --jobs "$n"
    read -r best median worst <<< "$summary"
    base=${base:-$best}
    cpu_base=${cpu_base:-$cpu_median}
    report+=("$(awk -v n="$n" -v b="$best" -v m="$median" -v w="$worst" -v one="$base" \
      -v c="$cpu_median" -v c1="$cpu_base" -v cr="$cpu_range" \
      'BEGIN { printf "%3d threads: best %.3f s, median %.3f s, worst %.3f s, speed-up %.2f", n, b, m, w, one / b
               if (c != "") printf ", CPU median %.2f s (%.2f x one), lowest-highest %s s", c, c / c1, cr }')")
  done
  printf 'targets: %d, rows: %d (header included), options: %s\n' \
    "$(wc -l < "$input")" "$rows" "${options[*]}"
  printf '%s\n' "${report[@]}"
fi
printf 'machine: %s, %s cores, load average %s\n' \
  "$(lscpu | sed -n 's/^Model name: *//p' | head -n 1)" "$(nproc)" \
  "$(cut -d ' ' -f 1-3 /proc/loadavg)"
