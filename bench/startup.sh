#!/usr/bin/env bash
# Start-up cost of the programs against /bin/true: task-clock (the CPU time
# of the whole process, kernel included) of a short run, from `perf stat -r
# COUNT` repeated ROUNDS times, so the spread between rounds shows too.
# Without perf, the wall time of COUNT runs in a loop instead.
#
# Usage: bench/startup.sh [BUILD_DIR] [ROUNDS] [COUNT]
# Default: build, 5 rounds of 200 runs. Prints, per command, the best,
# median and worst round's mean in milliseconds.
set -euo pipefail

build=${1:-build}
rounds=${2:-5}
count=${3:-200}
list=$build/src/ohmpair-list
calculator=$build/src/ohmpair
if [[ ! -x $list ]]; then
  echo "no executable at $list (build first, or pass the build directory)" >&2
  exit 2
fi

use_perf=false
if command -v perf > /dev/null && perf stat -e task-clock true > /dev/null 2>&1; then
  use_perf=true
fi

# One round's mean milliseconds for the command, its output discarded and
# its input /dev/null (so the calculator stops at its not-a-terminal check).
round() {
  if $use_perf; then
    # The calculator's status is 1 there; perf passes it on.
    local stats
    stats=$(perf stat -x, -r "$count" -e task-clock "$@" < /dev/null 2>&1 > /dev/null || true)
    awk -F, '$3 == "task-clock" { printf "%.3f", $1 }' <<< "$stats"
  else
    local start end i
    start=$(date +%s%N)
    for (( i = 0; i < count; i++ )); do "$@" < /dev/null > /dev/null 2>&1 || true; done
    end=$(date +%s%N)
    awk -v ns=$(( end - start )) -v n="$count" 'BEGIN { printf "%.3f", ns / n / 1e6 }'
  fi
}

measure() {
  local what=$1
  shift
  local means=() r
  for (( r = 0; r < rounds; r++ )); do means+=("$(round "$@")"); done
  local sorted
  sorted=$(printf '%s\n' "${means[@]}" | sort -n)
  printf '%-36s best %s ms, median %s ms, worst %s ms\n' "$what" "$(head -n 1 <<< "$sorted")" \
    "$(sed -n "$(( (rounds + 1) / 2 ))p" <<< "$sorted")" "$(tail -n 1 <<< "$sorted")"
}

if $use_perf; then
  echo "task-clock per run, mean of $count runs, $rounds rounds:"
else
  echo "no perf: wall time per run, mean of $count runs, $rounds rounds:"
fi
measure "/bin/true" /bin/true
measure "ohmpair-list -s E96 4700" "$list" -s E96 4700
measure "ohmpair-list --version" "$list" --version
if [[ -x $calculator ]]; then
  measure "ohmpair (not a terminal)" "$calculator"
fi
printf 'machine: %s, %s cores, load average %s\n' \
  "$(lscpu | sed -n 's/^Model name: *//p' | head -n 1)" "$(nproc)" \
  "$(cut -d ' ' -f 1-3 /proc/loadavg)"
