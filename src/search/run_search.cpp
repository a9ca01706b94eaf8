#include <cmath>

#include "search/pair_search.h"
#include "shell/program_state.h"

namespace ohmpair {

int16_t StartingDecade(double value) {
  if (!(value > 0.0) || !std::isfinite(value)) return -2;
  // log10 alone can land on the wrong side of a power of ten; settle the
  // exponent against the exact powers so 1000 gives 3 and 999.99... gives 2.
  int exponent = static_cast<int>(std::floor(std::log10(value)));
  while (PreferredOhms(1, static_cast<int16_t>(exponent + 1)) <= value) ++exponent;
  while (PreferredOhms(1, static_cast<int16_t>(exponent)) > value) --exponent;
  return static_cast<int16_t>(exponent - 2);
}

PreferredTable SelectTable(const ProgramState& state) {
  switch (state.ToleranceChoice) {
    case 1:
      return state.Tables.E96;
    case 2:
      return state.Tables.E48;
    default:
      return state.Tables.E12;
  }
}

void PrepareSearch(ProgramState& state) {
  ResetSortIndex(state.SortIndex);
  state.MatchCount = 0;
  state.FirstIndex = 1;
  state.SecondIndex = 0;
  state.FirstMantissa = 0;
  state.SecondMantissa = 0;
  if (state.ConnectionMode == Connection::Series) {
    state.FirstDecade = StartingDecade(state.TargetValue);
  } else {
    state.FirstDecade = StartingDecade(2.0 * state.TargetValue);
    state.SecondDecade = state.FirstDecade;
  }
}

void RunSearch(ProgramState& state, PreferredTable table) {
  PrepareSearch(state);
  if (state.ConnectionMode == Connection::Series) {
    SearchSeries(state, table);
  } else {
    SearchParallel(state, table);
  }
}

}  // namespace ohmpair
