// The exact network solver timed one query at a time over tables built once, and the build alone.
// The targets cycle through a spread over 1 ohm to 10 Mohm, so no lucky target sets the figure.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/network_band.h"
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

// The same with a drawer of stock: `quantity` of each part (1 or 2), so
// the keeper refuses networks that use a part more often and the searches
// go on past them. The unlimited query above must not pay for the check.
void BM_SolverQueryStock(benchmark::State& run) {
  const std::vector<double> parts = PartsOf(static_cast<int>(run.range(0)));
  const std::vector<uint32_t> quantities(parts.size(), static_cast<uint32_t>(run.range(2)));
  const NetworkSolver solver =
      NetworkSolver::Make(parts, {static_cast<int>(run.range(1)), ShapeFilter::Any}, quantities)
          .Value;
  const std::vector<double> targets = Targets();
  std::size_t next = 0;
  for (auto _ : run) {
    benchmark::DoNotOptimize(solver.Solve(targets[next], 10));
    next = (next + 1) % targets.size();
  }
}
BENCHMARK(BM_SolverQueryStock)
    ->ArgNames({"E", "resistors", "each"})
    ->ArgsProduct({{24, 96}, {2, 3, 4}, {1, 2}})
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

// A query with its bands, ranked by the nominal error or by the worst case
// (range(2) = 1), at the series' own tolerance; whole-ohm targets (range(3)
// = 1) meet many networks exactly, which the worst case must all see.
void BM_RankedQuery(benchmark::State& run) {
  const std::vector<double> parts = PartsOf(static_cast<int>(run.range(0)));
  const NetworkSolver solver =
      NetworkSolver::Make(parts, {static_cast<int>(run.range(1)), ShapeFilter::Any}).Value;
  const BandTolerances tolerances(run.range(0) == 24 ? 0.05 : 0.01);
  const NetworkRank rank = run.range(2) == 1 ? NetworkRank::WorstCase : NetworkRank::Nominal;
  std::vector<double> targets = Targets();
  if (run.range(3) == 1) {
    for (double& target : targets) target = std::round(target);
  }
  std::size_t next = 0;
  for (auto _ : run) {
    benchmark::DoNotOptimize(SolveRanked(solver, tolerances, targets[next], 10, rank));
    next = (next + 1) % targets.size();
  }
}
BENCHMARK(BM_RankedQuery)
    ->ArgNames({"E", "resistors", "worst", "whole"})
    ->ArgsProduct({{96}, {2, 3, 4}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
