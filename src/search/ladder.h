// A position on the ladder of preferred values over all decades, as both searches walk it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "search/search_record.h"
#include "values/series_ladder.h"

// The preferred values of all decades form one ascending ladder; a position
// on it is an (index, decade) pair. Both searches walk it the same way.
namespace ohmpair::ladder {

class Position {
 public:
  Position(const SeriesLadder& ladder, int16_t index, int16_t decade)
      : ladder_(&ladder), index_(index), decade_(decade) {
    EnterDecade();
  }

  int16_t Index() const { return index_; }
  int16_t Decade() const { return decade_; }
  int16_t Mantissa() const { return ladder_->Table()[static_cast<std::size_t>(index_)]; }
  double Value() const { return value_; }
  // 1.0 / Value(), looked up where the ladder keeps the decade.
  double Inverse() const { return inverseRow_ != nullptr ? inverseRow_[index_] : 1.0 / value_; }

  // Wraps from the top entry to entry 1 of the next decade; from index 0
  // (the value 0) the first step lands on entry 1.
  void StepUp() {
    if (index_ < Top()) {
      ++index_;
      Settle();
    } else {
      index_ = 1;
      ++decade_;
      EnterDecade();
    }
  }
  void StepDown() {
    if (index_ > 1) {
      --index_;
      Settle();
    } else {
      index_ = Top();
      --decade_;
      EnterDecade();
    }
  }
  // Climbs to the smallest value at or above the given one.
  void RaiseTo(double value) {
    while (Value() < value) StepUp();
  }

 private:
  int16_t Top() const { return static_cast<int16_t>(ladder_->Table().size() - 1); }
  void EnterDecade() {
    row_ = ladder_->Row(decade_);
    inverseRow_ = ladder_->InverseRow(decade_);
    Settle();
  }
  void Settle() { value_ = row_ != nullptr ? row_[index_] : ladder_->Ohms(index_, decade_); }

  const SeriesLadder* ladder_;
  const double* row_ = nullptr;
  const double* inverseRow_ = nullptr;
  double value_ = 0.0;
  int16_t index_;
  int16_t decade_;
};

// Appends the pair (a, b) as the next row, each value with its own decade.
inline void RecordPair(SearchRecord& s, double target, Connection mode, const Position& a,
                       const Position& b) {
  s.FirstMantissa = a.Mantissa();
  s.FirstDecade = a.Decade();
  s.SecondMantissa = b.Mantissa();
  s.SecondDecade = b.Decade();
  AppendMatch(s, target, mode, a.Value(), b.Value());
}

// Leaves the cursors where the search ended, for anyone inspecting the state.
inline void StoreCursors(SearchRecord& s, const Position& first, const Position& second) {
  s.FirstIndex = first.Index();
  s.FirstDecade = first.Decade();
  s.SecondIndex = second.Index();
  s.SecondDecade = second.Decade();
}

}  // namespace ohmpair::ladder
