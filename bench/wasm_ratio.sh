#!/usr/bin/env bash
# WebAssembly against native for the divider and the network search, in one
# run: bench/divider_loop and bench/network_loop built natively, and the
# same sources built by `scripts/web build` run under node, taken in turn
# round after round on one pinned core.
#
# Usage: bench/wasm_ratio.sh [--core C] [--native BUILD] [--web BUILD_WEB]
#                            [ROUNDS [INNER]]
# Default: core 0, build/ and build-web/, 5 rounds of 5 inner rounds. Each
# round runs every case of both loops once natively and once as
# WebAssembly, each run the median of its INNER rounds of about 20 ms after
# a warm-up of 0.2 s (about 25 s a round). Prints per
# case the native and the WebAssembly time and their ratio, each as the
# median over the rounds with the lowest and highest in brackets (the
# ratio is taken within a round, native beside WebAssembly), and the ratio
# of the two runs' quickest inner rounds, which other work on the core can
# only slow, so it moves less on a shared machine; then the machine, the
# load average before and after, and the toolchains.
set -euo pipefail

core=0
native=build
web="build-web"
while [[ ${1:-} == --* ]]; do
  case $1 in
    --core) core=${2:?--core needs a core number} ;;
    --native) native=${2:?--native needs a build folder} ;;
    --web) web=${2:?--web needs a web build folder} ;;
    *)
      echo "unknown option $1" >&2
      exit 2
      ;;
  esac
  shift 2
done
rounds=${1:-5}
inner=${2:-5}

for program in "$native/bench/divider_loop" "$native/bench/network_loop"; do
  if [[ ! -x $program ]]; then
    echo "no $program: build natively first (ninja -C $native)" >&2
    exit 2
  fi
done
for program in "$web/site/divider_loop.js" "$web/site/network_loop.js"; do
  if [[ ! -f $program ]]; then
    echo "no $program: build the web module first (scripts/web build)" >&2
    exit 2
  fi
done

pin=()
if command -v taskset > /dev/null; then pin=(taskset -c "$core"); fi
load_before=$(cut -d ' ' -f 1-3 /proc/loadavg)
started=$(date -u '+%Y-%m-%d %H:%M UTC')

# One line a case and build: "round build case<TAB>median<TAB>lowest", in
# nanoseconds. Each case
# runs in a process of its own, native and WebAssembly one after the other
# (which goes first swaps every round), so both meet the machine as it is
# then; a case number past a loop's last prints nothing.
figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
run() {
  local round=$1 build=$2 case=$3
  shift 3
  "${pin[@]}" "$@" "$inner" "$case" |
    sed -n "s/^\(.*\): median \([0-9.]*\) ns, min \([0-9.]*\).*/$round $build \1\t\2\t\3/p" \
      >> "$figures"
}
for (( round = 1; round <= rounds; round++ )); do
  echo "round $round of $rounds" >&2
  for loop in divider_loop network_loop; do
    for (( case = 1; ; case++ )); do
      lines=$(wc -l < "$figures")
      if (( round % 2 )); then
        run "$round" native "$case" "$native/bench/$loop"
        (( $(wc -l < "$figures") > lines )) || break
        run "$round" wasm "$case" node --no-experimental-fetch "$web/site/$loop.js"
      else
        run "$round" wasm "$case" node --no-experimental-fetch "$web/site/$loop.js"
        (( $(wc -l < "$figures") > lines )) || break
        run "$round" native "$case" "$native/bench/$loop"
      fi
    done
  done
done

# Case names as the loops print them, squeezed; times in microseconds.
awk -F '\t' -v rounds="$rounds" '
  # Microseconds to three figures, a ratio to two decimals.
  function show(x, ratio) {
    return sprintf(ratio ? "%.2f" : x >= 100 ? "%.0f" : x >= 10 ? "%.1f" : x >= 1 ? "%.2f" : "%.3f", x)
  }
  function median_range(list, ratio,    n, values, i, j, t, mid) {
    n = split(list, values, " ")
    for (i = 2; i <= n; i++)
      for (j = i; j > 1 && values[j - 1] + 0 > values[j] + 0; j--) {
        t = values[j]; values[j] = values[j - 1]; values[j - 1] = t
      }
    mid = n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
    return show(mid, ratio) " (" show(values[1], ratio) "-" show(values[n], ratio) ")"
  }
  {
    split($1, head, " ")
    name = substr($1, length(head[1]) + length(head[2]) + 3)
    gsub(/  +/, " ", name)
    if (!(name in seen)) { seen[name] = 1; order[++cases] = name }
    time[head[1], head[2], name] = $2 / 1000
    best[head[1], head[2], name] = $3 / 1000
  }
  END {
    printf "%-41s %-21s %-21s %-17s %s\n", "case", "native us", "wasm us", "wasm / native",
           "best / best"
    for (c = 1; c <= cases; c++) {
      name = order[c]; n = ""; w = ""; r = ""; b = ""
      for (round = 1; round <= rounds; round++) {
        if (!((round, "native", name) in time) || !((round, "wasm", name) in time)) continue
        n = n " " time[round, "native", name]
        w = w " " time[round, "wasm", name]
        r = r " " time[round, "wasm", name] / time[round, "native", name]
        b = b " " best[round, "wasm", name] / best[round, "native", name]
      }
      printf "%-41s %-21s %-21s %-17s %s\n", name, median_range(n, 0), median_range(w, 0),
             median_range(r, 1), median_range(b, 1)
    }
  }' "$figures"

echo
echo "median (lowest-highest) over $rounds rounds of $inner inner rounds each, pinned to core $core"
echo "started $started, load average $load_before before, $(cut -d ' ' -f 1-3 /proc/loadavg) after"
model=$(lscpu 2> /dev/null | sed -n 's/^Model name: *//p' | head -n 1)
echo "machine: ${model:-unknown}, $(nproc) cores, $(uname -r)"
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$native/CMakeCache.txt" 2> /dev/null || true)
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$native/CMakeCache.txt" 2> /dev/null || true)
echo "native: $("${compiler:-c++}" --version | head -n 1), ${build_type:-unknown build type}"
echo "wasm: $(em++ --version 2> /dev/null | head -n 1 || echo 'em++ not on PATH'), node $(node --version)"
