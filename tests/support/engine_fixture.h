#pragma once

#include <utility>
#include <vector>

#include "search/pair_search.h"
#include "shell/program_state.h"

namespace ohmpair::testing {

using OhmPair = std::pair<double, double>;

// A state with the tables loaded, ready for a search.
inline ProgramState LoadedState() {
  ProgramState state;
  LoadPreferredTables(state.Tables);
  return state;
}

// Runs one search the way the calculator does and returns the state.
inline ProgramState Searched(double target, int16_t toleranceClass, Connection mode) {
  ProgramState s = LoadedState();
  s.TargetValue = target;
  s.ToleranceChoice = toleranceClass;
  s.ConnectionMode = mode;
  RunSearch(s, SelectTable(s));
  return s;
}

// Records one row by hand, as a search would hand it over.
inline void RecordRow(ProgramState& s, int16_t m1, int16_t d1, int16_t m2, int16_t d2) {
  s.FirstMantissa = m1;
  s.FirstDecade = d1;
  s.SecondMantissa = m2;
  s.SecondDecade = d2;
  RecordMatch(s);
}

// The recorded rows as (first, second) in ohms, in list order.
inline std::vector<OhmPair> ListedPairs(const ProgramState& s) {
  std::vector<OhmPair> pairs;
  for (int p = 1; p <= s.MatchCount; ++p) {
    const MatchRow& row = s.Matches[static_cast<std::size_t>(s.SortIndex[static_cast<std::size_t>(p)])];
    pairs.emplace_back(PreferredOhms(row.FirstMantissa, row.FirstDecade),
                       PreferredOhms(row.SecondMantissa, row.SecondDecade));
  }
  return pairs;
}

}  // namespace ohmpair::testing
