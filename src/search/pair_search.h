#pragma once

#include "values/preferred_tables.h"

namespace ohmpair {

struct ProgramState;
enum class Connection : int16_t;

// Both searches expect the state as PrepareSearch leaves it and record every
// pair they visit, in a fixed order, through RecordMatch.
void SearchSeries(ProgramState& state, PreferredTable table);
void SearchParallel(ProgramState& state, PreferredTable table);

// The decade at which a mantissa of 100..999 lies in the same decade as the
// value: floor(log10(value)) - 2, exact at powers of ten.
int16_t StartingDecade(double value);

// The table the tolerance class selects: 1 -> E96, 2 -> E48, 3 -> E12.
PreferredTable SelectTable(const ProgramState& state);

// Empties the match table, restores the recording order, sets the cursors
// and the starting decade for the state's target and mode.
void PrepareSearch(ProgramState& state);

// PrepareSearch, then the search that the connection mode selects, over the
// given table (the calculator passes SelectTable(state)).
void RunSearch(ProgramState& state, PreferredTable table);

}  // namespace ohmpair
