#pragma once

#include <cstdint>

namespace ohmpair {

struct SearchRecord;

// Orders list positions 1..MatchCount of the sort index by ascending SortKey
// with an iterative quicksort (pivot at the high end, smaller part first).
// The exact procedure matters: it decides the display order of equal keys.
void OrderSortIndex(SearchRecord& record);

// Partitions positions low..high around the key at high; returns the pivot's
// final position.
int16_t PartitionRange(SearchRecord& record, int16_t low, int16_t high);

}  // namespace ohmpair
