#pragma once

#include <cstddef>
#include <cstdint>

#include "search/search_record.h"
#include "values/preferred_tables.h"

// The preferred values of all decades form one ascending ladder; a position
// on it is an (index, decade) pair. Both searches walk it the same way.
namespace ohmpair::ladder {

struct Position {
  PreferredTable table;
  int16_t index;
  int16_t decade;

  int16_t Top() const { return static_cast<int16_t>(table.size() - 1); }
  int16_t Mantissa() const { return table[static_cast<std::size_t>(index)]; }
  double Value() const { return PreferredOhms(Mantissa(), decade); }

  // Wraps from the top entry to entry 1 of the next decade; from index 0
  // (the value 0) the first step lands on entry 1.
  void StepUp() {
    if (index < Top()) {
      ++index;
    } else {
      index = 1;
      ++decade;
    }
  }
  void StepDown() {
    if (index > 1) {
      --index;
    } else {
      index = Top();
      --decade;
    }
  }
  // Climbs to the smallest value at or above the given one.
  void RaiseTo(double value) {
    while (Value() < value) StepUp();
  }
};

// Hands the pair (a, b) to RecordMatch, each value with its own decade.
inline void RecordPair(SearchRecord& s, double target, Connection mode, const Position& a,
                       const Position& b) {
  s.FirstMantissa = a.Mantissa();
  s.FirstDecade = a.decade;
  s.SecondMantissa = b.Mantissa();
  s.SecondDecade = b.decade;
  RecordMatch(s, target, mode);
}

// Leaves the cursors where the search ended, for anyone inspecting the state.
inline void StoreCursors(SearchRecord& s, const Position& first, const Position& second) {
  s.FirstIndex = first.index;
  s.FirstDecade = first.decade;
  s.SecondIndex = second.index;
  s.SecondDecade = second.decade;
}

}  // namespace ohmpair::ladder
