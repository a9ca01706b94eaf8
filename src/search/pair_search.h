#pragma once

#include <cstdint>

#include "values/preferred_tables.h"

namespace ohmpair {

struct SearchRecord;
enum class Connection : int16_t;

// Both searches expect the record as PrepareSearch leaves it for the same
// target and record every pair they visit, in a fixed order, through
// RecordMatch.
void SearchSeries(SearchRecord& record, double target, PreferredTable table);
void SearchParallel(SearchRecord& record, double target, PreferredTable table);

// The decade at which a mantissa of 100..999 lies in the same decade as the
// value: floor(log10(value)) - 2, exact at powers of ten.
int16_t StartingDecade(double value);

// Empties the match table, restores the recording order, sets the cursors
// and the starting decade for the target and mode.
void PrepareSearch(SearchRecord& record, double target, Connection mode);

// PrepareSearch, then the search that the connection mode selects, over the
// given table (the calculator passes the one its tolerance class selects).
void RunSearch(SearchRecord& record, double target, Connection mode, PreferredTable table);

}  // namespace ohmpair
