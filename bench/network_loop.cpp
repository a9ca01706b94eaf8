// The network solver timed by a plain loop, so the same source runs natively and as WebAssembly.
// The companion of divider_loop.cpp, for the ratio of WebAssembly to native that the divider's is
// set beside: per series and resistor count, one NetworkSolver::Solve (K = 10, parts 10 ohm..1
// Mohm) per target, cycling through the 97 targets of solver_bench.cpp, the tables built once
// outside the timing, timed in rounds. It prints each one's median, lowest and highest round in
// nanoseconds per call.
//
//   taskset -c 4 build/bench/network_loop [ROUNDS [CASE]]
//   node build-web/site/network_loop.js [ROUNDS [CASE]]
#include <cmath>
#include <cstdio>
#include <vector>

#include "loop_report.h"
#include "solver/network_solver.h"
#include "values/parts.h"

namespace {

using namespace ohmpair;

struct Case {
  const char* Name;
  SeriesName Series;
  int Resistors;
};

// 97 targets, log-spaced 1 ohm to 10 Mohm, none a round value.
std::vector<double> Targets() {
  std::vector<double> targets;
  for (int i = 0; i <= 96; ++i) targets.push_back(std::pow(10.0, i / 13.7) * 1.0123);
  return targets;
}

// One round of `calls` calls, starting at target `next`.
double Round(const NetworkSolver& solver, const std::vector<double>& targets, int calls,
             std::size_t& next, std::size_t& sink) {
  return bench::NanosPerCall(calls, [&] {
    sink += solver.Solve(targets[next], 10).size();
    next = (next + 1) % targets.size();
  });
}

// The same for calls that build their own tables.
double OneShotRound(const std::vector<double>& parts, int resistors,
                    const std::vector<double>& targets, int calls, std::size_t& next,
                    std::size_t& sink) {
  return bench::NanosPerCall(calls, [&] {
    const NetworkSolver solver = NetworkSolver::Make(parts, {resistors, ShapeFilter::Any}).Value;
    sink += solver.Solve(targets[next], 10).size();
    next = (next + 1) % targets.size();
  });
}

}  // namespace

int main(int argc, char** argv) {
  bench::LoopRun run(argc, argv);
  const std::vector<double> targets = Targets();
  std::size_t sink = 0;
  for (const Case& c : {Case{"E24", SeriesName::E24, 2}, Case{"E24", SeriesName::E24, 3},
                        Case{"E24", SeriesName::E24, 4}, Case{"E96", SeriesName::E96, 2},
                        Case{"E96", SeriesName::E96, 3}}) {
    if (!run.Next()) continue;
    const std::vector<double> parts = SeriesParts({c.Series}, OhmRange{10.0, 1e6}, {}).Value;
    const NetworkSolver solver = NetworkSolver::Make(parts, {c.Resistors, ShapeFilter::Any}).Value;
    // Warmed up first: WebAssembly compiles in tiers, and two resistors
    // build their pair table after enough targets.
    std::size_t next = 0;
    char what[80];
    std::snprintf(what, sizeof what, "network %-4s %d resistors, K=10", c.Name, c.Resistors);
    run.Report(what, [&](int calls) { return Round(solver, targets, calls, next, sink); });
  }
  for (const Case& c : {Case{"E96", SeriesName::E96, 3}, Case{"E24", SeriesName::E24, 4}}) {
    if (!run.Next()) continue;
    const std::vector<double> parts = SeriesParts({c.Series}, OhmRange{10.0, 1e6}, {}).Value;
    std::size_t next = 0;
    char what[80];
    std::snprintf(what, sizeof what, "one call %-4s %d resistors, tables and all", c.Name,
                  c.Resistors);
    run.Report(what, [&](int calls) {
      return OneShotRound(parts, c.Resistors, targets, calls, next, sink);
    });
  }
  return run.Status(sink);
}
