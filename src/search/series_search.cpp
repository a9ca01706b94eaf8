// The series search: a single value just above the target, then each R1 with its partner.
#include <cmath>

#include "search/ladder.h"
#include "search/pair_search.h"

namespace ohmpair {

namespace {

// A single preferred value this close above the target is worth listing on
// its own; the window is absolute, whatever the target's size.
constexpr double SingleValueWindow = 10.0;

// log10 with its integer part taken toward zero, exact at powers of ten.
// Below 1 ohm this lands on a power of ten already at or above the value,
// which is what makes a sub-ohm partner come out as 1 ohm and its neighbour.
int16_t TruncatedLog10(double value) {
  const auto floorLog = static_cast<int16_t>(StartingDecade(value) + 2);
  if (value >= 1.0 || value == PreferredOhms(1, floorLog)) return floorLog;
  return static_cast<int16_t>(floorLog + 1);
}

}  // namespace

void SearchSeries(SearchRecord& s, double target, const SeriesLadder& values) {
  constexpr Connection kMode = Connection::Series;
  ladder::Position first{values, s.FirstIndex, s.FirstDecade};

  // The smallest preferred value at or above the target, on its own. One
  // below the target is never tested, however close.
  first.RaiseTo(target);
  if (std::fabs(target - first.Value()) < SingleValueWindow) {
    s.FirstMantissa = first.Mantissa();
    s.FirstDecade = first.Decade();
    s.SecondMantissa = 0;
    s.SecondDecade = 0;
    AppendMatch(s, target, kMode, first.Value(), 0.0);
  }
  first.StepDown();

  // The first R1 places the second cursor by logarithm; later ones only
  // climb from where it stands, since the partner grows as R1 falls.
  s.IdealPartner = target - first.Value();
  ladder::Position second{values, s.SecondIndex,
                          static_cast<int16_t>(TruncatedLog10(s.IdealPartner) - 2)};
  for (;;) {
    second.RaiseTo(s.IdealPartner);
    ladder::RecordPair(s, target, kMode, first, second);
    second.StepDown();
    ladder::RecordPair(s, target, kMode, first, second);
    // Equal values go on: the walk ends once the lower partner exceeds R1.
    if (second.Value() > first.Value()) break;
    first.StepDown();
    s.IdealPartner = target - first.Value();
  }
  ladder::StoreCursors(s, first, second);
}

}  // namespace ohmpair
