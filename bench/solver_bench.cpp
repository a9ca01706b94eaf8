// The exact network solver timed one query at a time over tables built once, and the build alone.
// The targets cycle through a spread over 1 ohm to 10 Mohm, so no lucky target sets the figure.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "solver/network_solver.h"
#include "values/more_series.h"

namespace {

using namespace ohmpair;

// A series from 10 ohms up to and including 1 Mohm.
std::vector<double> PartsOf(int seriesSize) {
  PreferredTables tables;
  LoadPreferredTables(tables);
  const PreferredTable mantissas =
      seriesSize == 24 ? PreferredTable(kE24Table) : PreferredTable(tables.E96);
  std::vector<double> parts;
  for (int16_t decade = -1; decade <= 3; ++decade) {
    for (std::size_t i = 1; i < mantissas.size(); ++i)
      parts.push_back(PreferredOhms(mantissas[i], decade));
  }
  parts.push_back(1e6);
  return parts;
}

// 97 targets, log-spaced 1 ohm to 10 Mohm, none a round value.
std::vector<double> Targets() {
  std::vector<double> targets;
  for (int i = 0; i <= 96; ++i) targets.push_back(std::pow(10.0, i / 13.7) * 1.0123);
  return targets;
}

void BM_SolverQuery(benchmark::State& run) {
  const std::vector<double> parts = PartsOf(static_cast<int>(run.range(0)));
  const NetworkSolver solver =
      NetworkSolver::Make(parts, {static_cast<int>(run.range(1)), ShapeFilter::Any}).Value;
  const std::vector<double> targets = Targets();
  std::size_t next = 0;
  for (auto _ : run) {
    benchmark::DoNotOptimize(solver.Solve(targets[next], static_cast<std::size_t>(run.range(2))));
    next = (next + 1) % targets.size();
  }
  run.counters["parts"] = static_cast<double>(parts.size());
}
BENCHMARK(BM_SolverQuery)
    ->ArgNames({"E", "resistors", "K"})
    ->ArgsProduct({{24, 96}, {1, 2, 3, 4}, {1, 10}})
    ->Unit(benchmark::kMicrosecond);

// The sorted two-resistor tables, made when three or more resistors are
// allowed (four also want them in siemens).
void BM_SolverBuild(benchmark::State& run) {
  const std::vector<double> parts = PartsOf(static_cast<int>(run.range(0)));
  for (auto _ : run) {
    const NetworkSolver solver =
        NetworkSolver::Make(parts, {static_cast<int>(run.range(1)), ShapeFilter::Any}).Value;
    benchmark::DoNotOptimize(solver.Parts().data());
  }
}
BENCHMARK(BM_SolverBuild)
    ->ArgNames({"E", "resistors"})
    ->ArgsProduct({{24, 96}, {3, 4}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
