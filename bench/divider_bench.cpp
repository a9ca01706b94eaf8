// The divider solver timed as a front end runs it, and the building of its part list alone.
// The part list is built once, then one SolveDivider per wanted ratio, K = 10 at 1 %. The ratios
// cycle through regulator feedbacks from 0.9 V to 24 V on 0.5 to 1.25 V references and some plain
// ratios, so no single easy ratio sets the figure.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <optional>

#include "solver/divider.h"
#include "solver/divider_arms.h"
#include "solver/divider_rank.h"
#include "values/parts.h"

namespace {

using namespace ohmpair;

constexpr std::array<double, 12> kRatios = {0.8 / 3.3,  0.6 / 1.8, 1.25 / 24.0, 0.5 / 0.9,
                                            1.0 / 3.0,  0.1,       0.01,        0.999,
                                            0.8 / 12.0, 1.2 / 5.0, 0.5 / 15.0,  0.123456};

// every_scale 1: every pair (--all-scales); 0: one answer per ratio at the
// scale nearest the middle of the total, ohmpair-list's default.
void SolveOver(benchmark::State& run, SeriesName series) {
  const std::vector<double> parts = SeriesParts({series}, kDefaultPartRange, {}).Value;
  DividerBounds bounds;
  if (run.range(0) != 0) bounds.Total = {1, 1e8};
  std::optional<double> impedance;
  if (run.range(1) == 0) impedance = MiddleImpedance(parts, bounds.Total);
  std::size_t next = 0;
  for (auto _ : run) {
    const auto answers =
        SolveDivider(parts, RatioGoal(kRatios[next]).Value, bounds, 10, 0.01, {}, impedance);
    benchmark::DoNotOptimize(answers.Value.data());
    next = (next + 1) % kRatios.size();
  }
  run.counters["parts"] = static_cast<double>(parts.size());
}

void BM_DividerE24(benchmark::State& run) { SolveOver(run, SeriesName::E24); }
void BM_DividerE96(benchmark::State& run) { SolveOver(run, SeriesName::E96); }
void BM_DividerE192(benchmark::State& run) { SolveOver(run, SeriesName::E192); }
// wide_total 0: R1 + R2 in 1k..1M; 1: 1..100M, every pair of the list.
BENCHMARK(BM_DividerE24)->ArgNames({"wide_total", "every_scale"})->ArgsProduct({{0, 1}, {1, 0}});
BENCHMARK(BM_DividerE96)->ArgNames({"wide_total", "every_scale"})->ArgsProduct({{0, 1}, {1, 0}});
BENCHMARK(BM_DividerE192)->ArgNames({"wide_total", "every_scale"})->ArgsProduct({{0, 1}, {1, 0}});

// Dividers of up to three or four parts over E96 (R1 + R2 in 1k..1M), the
// arms' tables built once, outside the timing, as a run builds them.
void BM_NetworkDividerE96(benchmark::State& run) {
  const std::vector<double> parts = SeriesParts({SeriesName::E96}, kDefaultPartRange, {}).Value;
  const DividerArms arms(parts, static_cast<int>(run.range(0)));
  const DividerBounds bounds;
  std::optional<double> impedance;
  if (run.range(1) == 0) impedance = MiddleImpedance(parts, bounds.Total);
  std::size_t next = 0;
  for (auto _ : run) {
    const auto answers =
        SolveNetworkDivider(arms, RatioGoal(kRatios[next]).Value, bounds, 10, 0.01, {}, impedance);
    benchmark::DoNotOptimize(answers.Value.data());
    next = (next + 1) % kRatios.size();
  }
  run.counters["parts"] = static_cast<double>(parts.size());
}
BENCHMARK(BM_NetworkDividerE96)
    ->ArgNames({"resistors", "every_scale"})
    ->ArgsProduct({{3, 4}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

// The same ranked by the worst case (--rank worst), one answer per ratio:
// two parts, and arms of three and four. Among the ratios, 1/3 over four
// parts has its winner well off the goal, where its band lies evenly
// about it.
void BM_WorstCaseDividerE96(benchmark::State& run) {
  const std::vector<double> parts = SeriesParts({SeriesName::E96}, kDefaultPartRange, {}).Value;
  const auto resistors = static_cast<int>(run.range(0));
  const DividerArms arms(parts, resistors);
  const DividerBounds bounds;
  const std::optional<double> impedance = MiddleImpedance(parts, bounds.Total);
  std::size_t next = 0;
  for (auto _ : run) {
    const DividerGoal goal = RatioGoal(kRatios[next]).Value;
    const auto answers = resistors == 2 ? SolveDividerRanked(parts, goal, bounds, 10, 0.01,
                                                             DividerRank::WorstCase, {}, impedance)
                                        : SolveDividerRanked(arms, goal, bounds, 10, 0.01,
                                                             DividerRank::WorstCase, {}, impedance);
    benchmark::DoNotOptimize(answers.Value.data());
    next = (next + 1) % kRatios.size();
  }
}
BENCHMARK(BM_WorstCaseDividerE96)
    ->ArgNames({"resistors"})
    ->DenseRange(2, 4)
    ->Unit(benchmark::kMicrosecond);

void BM_SeriesPartsE96PlusE24(benchmark::State& run) {
  for (auto _ : run) {
    const auto parts = SeriesParts({SeriesName::E24, SeriesName::E96}, kDefaultPartRange, {}).Value;
    benchmark::DoNotOptimize(parts.data());
  }
}
BENCHMARK(BM_SeriesPartsE96PlusE24);

}  // namespace
