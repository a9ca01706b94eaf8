// The divider solver timed by a plain loop, so the same source runs natively and as WebAssembly.
// Google Benchmark does not build for the web; this program gives the two builds one measure: per
// series, one SolveDivider per wanted ratio (K = 10 at 1 %, R1 + R2 1k..1M, parts 1 ohm..10 Mohm),
// every scale and one answer per ratio, cycling through the ratios of divider_bench.cpp, timed in
// rounds. It prints each one's median, lowest and highest round in nanoseconds per call.
//
//   taskset -c 4 build/bench/divider_loop [ROUNDS [CASE]]
//   node build-web/site/divider_loop.js [ROUNDS [CASE]]
#include <array>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "loop_report.h"
#include "solver/divider.h"
#include "values/parts.h"

namespace {

using namespace ohmpair;

constexpr std::array<double, 12> kRatios = {0.8 / 3.3,  0.6 / 1.8, 1.25 / 24.0, 0.5 / 0.9,
                                            1.0 / 3.0,  0.1,       0.01,        0.999,
                                            0.8 / 12.0, 1.2 / 5.0, 0.5 / 15.0,  0.123456};

// One round of `calls` calls, starting at ratio `next`.
double Round(const std::vector<double>& parts, std::optional<double> impedance, int calls,
             std::size_t& next, std::size_t& sink) {
  return bench::NanosPerCall(calls, [&] {
    const DividerGoal goal = RatioGoal(kRatios[next]).Value;
    sink += SolveDivider(parts, goal, DividerBounds{}, 10, 0.01, {}, impedance).Value.size();
    next = (next + 1) % kRatios.size();
  });
}

}  // namespace

int main(int argc, char** argv) {
  bench::LoopRun run(argc, argv);
  std::size_t sink = 0;
  for (const auto& [name, series] :
       {std::pair{"E24", SeriesName::E24}, std::pair{"E96", SeriesName::E96},
        std::pair{"E192", SeriesName::E192}}) {
    const std::vector<double> parts = SeriesParts({series}, kDefaultPartRange, {}).Value;
    const std::optional<double> middle = MiddleImpedance(parts, kDefaultDividerTotal);
    for (const auto& [mode, modeImpedance] :
         {std::pair{"every scale", std::optional<double>()}, std::pair{"one per ratio", middle}}) {
      if (!run.Next()) continue;
      // A copy: clang 14, emscripten's, cannot capture a structured binding.
      const std::optional<double> impedance = modeImpedance;
      std::size_t next = 0;
      char what[80];
      std::snprintf(what, sizeof what, "divider %-4s K=10, %-13s", name, mode);
      run.Report(what, [&](int calls) { return Round(parts, impedance, calls, next, sink); });
    }
  }
  return run.Status(sink);
}
