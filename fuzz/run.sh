#!/usr/bin/env bash
# Builds the fuzz targets with clang (in build-fuzz/) and runs one of them.
#
#   fuzz/run.sh TARGET SECONDS [libFuzzer options...]
#
# TARGET is a fuzz_*.cpp name without the prefix and suffix: number_from_text,
# format_with_mask, line_editor, list, key_loop, key_decoder, values_file,
# divider_text, network_text, solvers. fuzz/smoke.sh runs them all. The committed
# seeds in fuzz/corpus/TARGET are read, never written; what the run learns
# goes to build-fuzz/corpus/TARGET, so a second run picks up where the first
# stopped. A finding is saved under build-fuzz/artifacts/TARGET/ and the
# script exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# < 2)); then
  echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
build=${OHMPAIR_FUZZ_BUILD:-build-fuzz}

if [[ ! -f fuzz/fuzz_$target.cpp ]]; then
  echo "$0: no fuzz target '$target' (fuzz/fuzz_$target.cpp)" >&2
  exit 2
fi

# Several targets may be started side by side; they share one build.
mkdir -p "$build"
(
  flock 9
  # Debug information, for the lines of a crash's stack.
  cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DOHMPAIR_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOHMPAIR_BUILD_TESTS=OFF -DOHMPAIR_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" --target "fuzz_$target"
) 9>"$build/.build-lock"

mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
         -artifact_prefix="$build/artifacts/$target/")
[[ -f fuzz/dict/$target.dict ]] && options+=(-dict="fuzz/dict/$target.dict")
exec "$build/fuzz/fuzz_$target" "${options[@]}" "$@" "$build/corpus/$target" "fuzz/corpus/$target"
