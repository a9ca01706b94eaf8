// The sort step on screen: the match count, the "Sorting..." box, the ordering, a beep.
#include "shell/sort_matches.h"

#include "console/console.h"
#include "display/number_text.h"
#include "order/match_sort.h"
#include "search/search_record.h"
#include "shell/draw_helpers.h"

namespace ohmpair {

void SortMatches(Console& console, SearchRecord& record) {
  WriteAt(console, 8, 64, " Matches:");
  console.Write(FreeNumberText(record.MatchCount));

  OneRowDoubleBox(console, 12, 10, 13);
  WriteAt(console, 13, 11, "Sorting...");

  OrderSortIndex(record);
  console.Tone(5000, 1);
}

}  // namespace ohmpair
