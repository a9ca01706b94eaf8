// The sort step as the user sees it, from the match count to the beep.
#pragma once

namespace ohmpair {

class Console;
struct SearchRecord;

// The sort step as the user sees it: the match count in the side panel, the
// "Sorting..." box, the ordering of the sort index, and a short beep. Writes
// in whatever colour is current.
void SortMatches(Console& console, SearchRecord& record);

}  // namespace ohmpair
