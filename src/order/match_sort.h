#pragma once

#include <cstdint>

namespace ohmpair {

struct SearchRecord;

// Orders list positions 1..MatchCount of the sort index by ascending SortKey
// with an iterative quicksort (pivot at the high end, smaller part first).
// The exact procedure matters: it decides the display order of equal keys.
void OrderSortIndex(SearchRecord& record);

}  // namespace ohmpair
