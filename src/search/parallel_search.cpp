// The parallel search: the pairs around twice the target, then each R1 down to the target.
#include <cmath>

#include "search/ladder.h"
#include "search/pair_search.h"

namespace ohmpair {

// Two resistors in parallel that hit T exactly have the smaller between T and
// 2T and the larger at or above 2T, so after the pairs around 2T the walk
// takes R1 from just below 2T down to the first value not above T.
void SearchParallel(SearchRecord& s, double target, const SeriesLadder& values) {
  constexpr Connection kMode = Connection::Parallel;
  ladder::Position first{values, s.FirstIndex, s.FirstDecade};
  ladder::Position second{values, s.SecondIndex, s.SecondDecade};

  first.RaiseTo(2.0 * target);
  const ladder::Position v0 = first;
  first.StepDown();
  const ladder::Position v1 = first;
  ladder::RecordPair(s, target, kMode, v0, v0);
  ladder::RecordPair(s, target, kMode, v0, v1);
  ladder::RecordPair(s, target, kMode, v1, v1);

  while (!(first.Value() < target)) {
    first.StepDown();
    // At or below T no partner exists; the last R1 is paired with where the
    // second cursor already stands. An R1 a hair above T (999.9999999999999
    // against 1000) makes 1/T - 1/R1 round to 0 and the partner infinite:
    // climbing towards it would walk the cursor off the top of the doubles,
    // so such an R1 is treated like one not above T.
    if (first.Value() > target) {
      s.IdealPartner = 1.0 / (1.0 / target - first.Inverse());
      if (std::isfinite(s.IdealPartner)) second.RaiseTo(s.IdealPartner);
    }
    // Where a coarse series steps from above 2T to T or below at once, the
    // second cursor still stands on its starting place, the table's zero
    // entry: a 0-ohm partner is no pair.
    if (second.Index() != 0) ladder::RecordPair(s, target, kMode, first, second);
    second.StepDown();
    ladder::RecordPair(s, target, kMode, first, second);
  }
  ladder::StoreCursors(s, first, second);
}

}  // namespace ohmpair
