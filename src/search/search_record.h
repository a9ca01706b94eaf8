// What one search leaves behind: its cursors, the rows recorded and their sort index.
#pragma once

#include <cstddef>
#include <cstdint>

#include "search/match_table.h"
// The targets the searches are asked for.
#include "values/target_range.h"

namespace ohmpair {

enum class Connection : int16_t { Series = 0, Parallel = 1 };

// What two values come to in the given connection. Every total the engine,
// the result lines and the listings show comes from here.
inline double PairTotal(double first, double second, Connection mode) {
  return mode == Connection::Series ? second + first : (second * first) / (second + first);
}

// Everything a search leaves behind and the sort reorders: the cursors, the
// pair about to be recorded, and the rows recorded so far. The target, mode
// and table travel beside it as arguments, so a front end keeps those in
// whatever form suits it.
struct SearchRecord {
  int16_t MatchCount = 0;

  // Search cursors and the pair about to be recorded.
  int16_t FirstIndex = 0;
  int16_t SecondIndex = 0;
  int16_t FirstMantissa = 0;
  int16_t SecondMantissa = 0;
  int16_t FirstDecade = 0;
  int16_t SecondDecade = 0;
  double FirstOhms = 0.0;
  double SecondOhms = 0.0;
  double IdealPartner = 0.0;  // the partner that would hit the target exactly

  MatchTable Matches{};
  SortIndexTable SortIndex{};
};

inline void AppendMatch(SearchRecord& record, double target, Connection mode, double firstOhms,
                        double secondOhms) {
  if (record.MatchCount >= kMatchCapacity) ThrowMatchTableFull();
  const int16_t r = ++record.MatchCount;
  MatchRow& row = record.Matches[static_cast<std::size_t>(r)];
  row.FirstMantissa = record.FirstMantissa;
  row.FirstDecade = record.FirstDecade;
  row.SecondMantissa = record.SecondMantissa;
  row.SecondDecade = record.SecondDecade;
  row.SortKey = static_cast<float>(PairTotal(firstOhms, secondOhms, mode) - target);
  record.SortIndex[static_cast<std::size_t>(r)] = r;
  record.FirstOhms = firstOhms;
  record.SecondOhms = secondOhms;
}

}  // namespace ohmpair
