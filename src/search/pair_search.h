// The calculator's two pair searches, in series and in parallel, and the setup before them.
#pragma once

#include <cstdint>

#include "values/preferred_tables.h"
#include "values/series_ladder.h"

namespace ohmpair {

struct SearchRecord;
enum class Connection : int16_t;

// Both searches expect the record as PrepareSearch leaves it for the same
// target and record every pair they visit, in a fixed order, through
// RecordMatch.
void SearchSeries(SearchRecord& record, double target, const SeriesLadder& ladder);
void SearchParallel(SearchRecord& record, double target, const SeriesLadder& ladder);

// The decade at which a mantissa of 100..999 lies in the same decade as the
// value: floor(log10(value)) - 2, exact at powers of ten.
int16_t StartingDecade(double value);

// Empties the match table, sets the cursors and the starting decade for the
// target and mode. Each row recorded after it is listed at its own position
// (the recording order); list positions past the rows are left as they are.
void PrepareSearch(SearchRecord& record, double target, Connection mode);

// PrepareSearch, then the search that the connection mode selects, over the
// given series: a ladder prepared once by a caller that searches it target
// after target, or a table (the calculator passes the one its tolerance
// class selects), whose ladder is then prepared for this search alone.
void RunSearch(SearchRecord& record, double target, Connection mode, const SeriesLadder& ladder);
void RunSearch(SearchRecord& record, double target, Connection mode, PreferredTable table);

}  // namespace ohmpair
