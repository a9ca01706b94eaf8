// Loaded tables, searches run as the calculator runs them and rows recorded by hand, for tests.
#pragma once

#include <utility>
#include <vector>

#include "search/pair_search.h"
#include "search/search_record.h"
#include "values/more_series.h"
#include "values/preferred_tables.h"
#include "values/tolerance_class.h"

namespace ohmpair::testing {

using OhmPair = std::pair<double, double>;

inline PreferredTables LoadedTables() {
  PreferredTables tables;
  LoadPreferredTables(tables);
  return tables;
}

// A search record with the target and mode it was (or is to be) run for.
struct SearchRun : SearchRecord {
  double Target = 0.0;
  Connection Mode = Connection::Series;
};

// Runs one search the way the calculator does for a tolerance class.
inline SearchRun Searched(double target, int16_t toleranceClass, Connection mode) {
  SearchRun s;
  s.Target = target;
  s.Mode = mode;
  RunSearch(
      s, target, mode,
      SeriesTable(LoadedTables(), SeriesOfClass(ToleranceClassNumbered(toleranceClass).value())));
  return s;
}

// Records one row by hand, as a search would hand it over.
inline void RecordRow(SearchRun& s, int16_t m1, int16_t d1, int16_t m2, int16_t d2) {
  s.FirstMantissa = m1;
  s.FirstDecade = d1;
  s.SecondMantissa = m2;
  s.SecondDecade = d2;
  RecordMatch(s, s.Target, s.Mode);
}

// The recorded rows as (first, second) in ohms, in list order.
inline std::vector<OhmPair> ListedPairs(const SearchRecord& s) {
  std::vector<OhmPair> pairs;
  for (int p = 1; p <= s.MatchCount; ++p) {
    const MatchRow& row =
        s.Matches[static_cast<std::size_t>(s.SortIndex[static_cast<std::size_t>(p)])];
    pairs.emplace_back(PreferredOhms(row.FirstMantissa, row.FirstDecade),
                       PreferredOhms(row.SecondMantissa, row.SecondDecade));
  }
  return pairs;
}

}  // namespace ohmpair::testing
