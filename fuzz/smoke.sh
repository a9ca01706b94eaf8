#!/usr/bin/env bash
# Builds every fuzz target and runs each for a while from its seeds, as
# many at once as there are cores (or OHMPAIR_FUZZ_JOBS): CI's check that
# the fuzzers still build and find nothing new in a short run.
#
#   fuzz/smoke.sh SECONDS
#
# Each target's output goes to build-fuzz/logs/TARGET.log; a target that
# fails to build or finds something fails the run, its log's tail printed
# and its input kept under build-fuzz/artifacts/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# != 1)); then
  echo "usage: $0 SECONDS" >&2
  exit 2
fi
seconds=$1
build=${OHMPAIR_FUZZ_BUILD:-build-fuzz}
jobs=${OHMPAIR_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}

targets=()
for source in fuzz/fuzz_*.cpp; do
  name=${source#fuzz/fuzz_}
  targets+=("${name%.cpp}")
done

# One build of all of them first, so that a compile error shows as one.
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DOHMPAIR_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOHMPAIR_BUILD_TESTS=OFF -DOHMPAIR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

mkdir -p "$build/logs"
export build seconds
# xargs exits non-zero when any run does; every run still goes to its end.
status=0
printf '%s\n' "${targets[@]}" |
  xargs -P "$jobs" -I{} sh -c 'fuzz/run.sh {} "$seconds" >"$build/logs/{}.log" 2>&1' || status=1

for target in "${targets[@]}"; do
  log=$build/logs/$target.log
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || true)
  if grep -qE '^(==[0-9]+== ?ERROR|SUMMARY: |fault: )' "$log" || [[ -z $runs ]]; then
    echo "fuzz_$target: FAILED (see $log, inputs in $build/artifacts/$target/)"
    tail -n 30 "$log"
    status=1
  else
    echo "fuzz_$target: $runs runs, nothing found"
  fi
done
exit "$status"
