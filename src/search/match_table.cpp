#include "search/match_table.h"

#include <stdexcept>

#include "search/search_record.h"
#include "values/preferred_tables.h"

namespace ohmpair {

void RecordMatch(SearchRecord& record, double target, Connection mode) {
  if (record.MatchCount >= kMatchCapacity) {
    throw std::length_error("match table full");
  }
  const int16_t r = ++record.MatchCount;
  MatchRow& row = record.Matches[static_cast<std::size_t>(r)];
  row.FirstMantissa = record.FirstMantissa;
  row.FirstDecade = record.FirstDecade;
  row.SecondMantissa = record.SecondMantissa;
  row.SecondDecade = record.SecondDecade;
  record.FirstOhms = PreferredOhms(record.FirstMantissa, record.FirstDecade);
  record.SecondOhms = PreferredOhms(record.SecondMantissa, record.SecondDecade);
  row.SortKey = static_cast<float>(PairTotal(record.FirstOhms, record.SecondOhms, mode) - target);
}

void ResetSortIndex(SortIndexTable& index) {
  for (std::size_t p = 1; p < index.size(); ++p) index[p] = static_cast<int16_t>(p);
}

}  // namespace ohmpair
