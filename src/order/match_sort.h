#pragma once

#include <cstdint>

namespace ohmpair {

struct ProgramState;

// Orders list positions 1..MatchCount of the sort index by ascending SortKey
// with an iterative quicksort (pivot at the high end, smaller part first).
// The exact procedure matters: it decides the display order of equal keys.
void OrderSortIndex(ProgramState& state);

// Partitions positions low..high around the key at high; returns the pivot's
// final position.
int16_t PartitionRange(ProgramState& state, int16_t low, int16_t high);

}  // namespace ohmpair
