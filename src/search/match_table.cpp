// Recording a match from the record's pair, and the sort index put back in recording order.
#include "search/match_table.h"

#include <stdexcept>

#include "search/search_record.h"
#include "values/preferred_tables.h"

namespace ohmpair {

void RecordMatch(SearchRecord& record, double target, Connection mode) {
  AppendMatch(record, target, mode, PreferredOhms(record.FirstMantissa, record.FirstDecade),
              PreferredOhms(record.SecondMantissa, record.SecondDecade));
}

void ThrowMatchTableFull() { throw std::length_error("match table full"); }

void ResetSortIndex(SortIndexTable& index) {
  for (std::size_t p = 1; p < index.size(); ++p) index[p] = static_cast<int16_t>(p);
}

}  // namespace ohmpair
