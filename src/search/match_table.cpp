#include "search/match_table.h"

#include <stdexcept>

#include "shell/program_state.h"

namespace ohmpair {

void RecordMatch(ProgramState& state) {
  if (state.MatchCount >= kMatchCapacity) {
    throw std::length_error("match table full");
  }
  const int16_t r = ++state.MatchCount;
  MatchRow& row = state.Matches[static_cast<std::size_t>(r)];
  row.FirstMantissa = state.FirstMantissa;
  row.FirstDecade = state.FirstDecade;
  row.SecondMantissa = state.SecondMantissa;
  row.SecondDecade = state.SecondDecade;
  state.FirstOhms = PreferredOhms(state.FirstMantissa, state.FirstDecade);
  state.SecondOhms = PreferredOhms(state.SecondMantissa, state.SecondDecade);
  double error = 0.0;
  if (state.ConnectionMode == Connection::Series) {
    error = (state.SecondOhms + state.FirstOhms) - state.TargetValue;
  } else {
    error = (state.SecondOhms * state.FirstOhms) / (state.SecondOhms + state.FirstOhms) -
            state.TargetValue;
  }
  row.SortKey = static_cast<float>(error);
}

void ResetSortIndex(SortIndexTable& index) {
  for (std::size_t p = 1; p < index.size(); ++p) index[p] = static_cast<int16_t>(p);
}

}  // namespace ohmpair
