// The ordering of a search's matches by error, the calculator's own quicksort and its ties.
#pragma once

#include <cstdint>

namespace ohmpair {

struct SearchRecord;
enum class Connection : int16_t;

// Orders list positions 1..MatchCount of the sort index by ascending SortKey
// with an iterative quicksort (pivot at the high end, smaller part first).
// The exact procedure matters: it decides the display order of equal keys.
// Lists whose keys are all distinct have only one ascending order, which is
// then found without the quicksort's branches; the result is the same.
void OrderSortIndex(SearchRecord& record);

// The same, for a list searched in the given mode: series lists always hold
// equal totals, so they go straight to the quicksort.
void OrderSortIndex(SearchRecord& record, Connection mode);

}  // namespace ohmpair
