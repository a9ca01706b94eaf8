// The list positions closed up over the matches whose parts are all allowed.
#include "search/match_filter.h"

#include <algorithm>

#include "search/search_record.h"
#include "values/preferred_tables.h"

namespace ohmpair {

namespace {

bool Allowed(double ohms, const OhmRange& range, std::span<const double> excluded) {
  return range.Contains(ohms) && std::none_of(excluded.begin(), excluded.end(),
                                              [&](double v) { return SameOhms(v, ohms); });
}

}  // namespace

void KeepMatchesWithin(SearchRecord& record, const OhmRange& range,
                       std::span<const double> excluded) {
  int16_t kept = 0;
  for (int16_t p = 1; p <= record.MatchCount; ++p) {
    const int16_t at = record.SortIndex[static_cast<std::size_t>(p)];
    const MatchRow& row = record.Matches[static_cast<std::size_t>(at)];
    bool allowed = Allowed(PreferredOhms(row.FirstMantissa, row.FirstDecade), range, excluded);
    // A single-value row has no second part to check.
    if (allowed && row.SecondMantissa != 0) {
      allowed = Allowed(PreferredOhms(row.SecondMantissa, row.SecondDecade), range, excluded);
    }
    if (allowed) record.SortIndex[static_cast<std::size_t>(++kept)] = at;
  }
  record.MatchCount = kept;
}

}  // namespace ohmpair
