#include "shell/sort_matches.h"

#include "console/console.h"
#include "display/number_text.h"
#include "order/match_sort.h"
#include "shell/draw_helpers.h"
#include "shell/program_state.h"

namespace ohmpair {

void SortMatches(Console& console, ProgramState& state) {
  WriteAt(console, 8, 64, " Matches:");
  console.Write(FreeNumberText(state.MatchCount));

  OneRowDoubleBox(console, 12, 10, 13);
  WriteAt(console, 13, 11, "Sorting...");

  OrderSortIndex(state);
  console.Tone(5000, 1);
}

}  // namespace ohmpair
