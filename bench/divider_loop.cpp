// The divider solver timed by a plain loop, so the same source runs natively and as WebAssembly.
// Google Benchmark does not build for the web; this program gives the two builds one measure: per
// series, one SolveDivider per wanted ratio (K = 10 at 1 %, R1 + R2 1k..1M, parts 1 ohm..10 Mohm),
// every scale and one answer per ratio, cycling through the ratios of divider_bench.cpp, timed in
// rounds. It prints each one's median, lowest and highest round in nanoseconds per call.
//
//   taskset -c 4 build/bench/divider_loop [ROUNDS]
//   node build-web/site/divider_loop.js [ROUNDS]
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "solver/divider.h"
#include "values/parts.h"

namespace {

using namespace ohmpair;

constexpr std::array<double, 12> kRatios = {0.8 / 3.3,  0.6 / 1.8, 1.25 / 24.0, 0.5 / 0.9,
                                            1.0 / 3.0,  0.1,       0.01,        0.999,
                                            0.8 / 12.0, 1.2 / 5.0, 0.5 / 15.0,  0.123456};

// Nanoseconds per call of one round of `calls` calls.
double Round(const std::vector<double>& parts, std::optional<double> impedance, int calls,
             std::size_t& sink) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) {
    const DividerGoal goal = RatioGoal(kRatios[static_cast<std::size_t>(i) % kRatios.size()]).Value;
    sink += SolveDivider(parts, goal, DividerBounds{}, 10, 0.01, {}, impedance).Value.size();
  }
  const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / calls;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  std::size_t sink = 0;
  for (const auto& [name, series] :
       {std::pair{"E24", SeriesName::E24}, std::pair{"E96", SeriesName::E96},
        std::pair{"E192", SeriesName::E192}}) {
    const std::vector<double> parts = SeriesParts({series}, kDefaultPartRange, {}).Value;
    const std::optional<double> middle = MiddleImpedance(parts, kDefaultDividerTotal);
    for (const auto& [mode, impedance] :
         {std::pair{"every scale", std::optional<double>()}, std::pair{"one per ratio", middle}}) {
      // Warmed up first (WebAssembly compiles in tiers), then about 20 ms a
      // round, whatever the series.
      Round(parts, impedance, 2000, sink);
      int calls = 12;
      while (Round(parts, impedance, calls, sink) * calls < 2e7) calls *= 2;
      std::vector<double> times;
      for (int r = 0; r < rounds; ++r) times.push_back(Round(parts, impedance, calls, sink));
      std::sort(times.begin(), times.end());
      std::printf(
          "divider %-4s K=10, %-13s: median %.0f ns, min %.0f, max %.0f (%d rounds of %d)\n", name,
          mode, times[times.size() / 2], times.front(), times.back(), rounds, calls);
    }
  }
  return sink == 0 ? 1 : 0;
}
