// One calculation timed as ohmpair-list runs it, in each class, connection mode and format.
// Search, ordering, and the text of every match line, for each tolerance class in both connection
// modes; and the same with the CSV and JSON writers. The targets cycle through a fixed spread over
// every decade, so no single lucky target sets the figure.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>

#include "order/match_sort.h"
#include "report/list_output.h"
#include "search/pair_search.h"
#include "search/search_record.h"
#include "values/more_series.h"
#include "values/tolerance_class.h"

namespace {

using namespace ohmpair;

constexpr std::array<double, 16> kTargets = {99.0,   150.5,  333.3,    470.0,    1000.0,  1234.5,
                                             4700.0, 8250.0, 10000.0,  22222.0,  56789.0, 100000.0,
                                             333333, 470000, 999999.5, 2000000.0};

void RunCalculations(benchmark::State& run, SeriesName series, Connection mode, ListFormat format) {
  ListState state;
  LoadPreferredTables(state.Tables);
  ListSettings settings;
  settings.Series = series;
  settings.Mode = mode;
  settings.Format = format;
  ListWriter writer(settings, state.Tables);
  std::string out;
  out.reserve(1 << 16);
  std::size_t next = 0;
  std::size_t lines = 0;
  for (auto _ : run) {
    out.clear();
    writer.Add(out, state.Search, kTargets[next]);
    next = (next + 1) % kTargets.size();
    lines += static_cast<std::size_t>(state.Search.MatchCount);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  run.counters["lines"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
}

void BM_Calculation(benchmark::State& run) {
  const auto toleranceClass = ToleranceClassNumbered(static_cast<int>(run.range(0))).value();
  const auto mode = static_cast<Connection>(run.range(1));
  RunCalculations(run, SeriesOfClass(toleranceClass), mode, static_cast<ListFormat>(run.range(2)));
}

// class (1 = E96, 2 = E48, 3 = E12), mode (0 series, 1 parallel), format
// (0 text, 1 csv, 2 json).
BENCHMARK(BM_Calculation)
    ->ArgNames({"class", "parallel", "format"})
    ->ArgsProduct({{1, 2, 3}, {0, 1}, {0}})
    ->ArgsProduct({{1, 3}, {0}, {1, 2}});

void BM_CalculationE192(benchmark::State& run) {
  RunCalculations(run, SeriesName::E192, static_cast<Connection>(run.range(0)), ListFormat::Text);
}
BENCHMARK(BM_CalculationE192)->ArgName("parallel")->DenseRange(0, 1);

}  // namespace

namespace {

// The search and the ordering alone, without any text: what formatting
// adds is the difference to BM_Calculation.
void BM_SearchAndSort(benchmark::State& run) {
  ohmpair::PreferredTables tables;
  ohmpair::LoadPreferredTables(tables);
  const auto series = ohmpair::SeriesOfClass(
      ohmpair::ToleranceClassNumbered(static_cast<int>(run.range(0))).value());
  const ohmpair::SeriesLadder ladder(ohmpair::SeriesTable(tables, series));
  const auto mode = static_cast<ohmpair::Connection>(run.range(1));
  ohmpair::SearchRecord record;
  std::size_t next = 0;
  for (auto _ : run) {
    const double target = kTargets[next];
    next = (next + 1) % kTargets.size();
    ohmpair::RunSearch(record, target, mode, ladder);
    ohmpair::OrderSortIndex(record, mode);
    benchmark::DoNotOptimize(record.SortIndex.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SearchAndSort)->ArgNames({"class", "parallel"})->ArgsProduct({{1, 2, 3}, {0, 1}});

}  // namespace
