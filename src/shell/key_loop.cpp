// The command keys: paging back and forth, U to switch the ordering, T, N, S and Q.
#include "shell/key_loop.h"

#include <string>
#include <string_view>

#include "console/console.h"
#include "search/match_table.h"
#include "shell/program_state.h"
#include "shell/result_page.h"
#include "shell/sort_matches.h"
#include "values/ascii.h"

namespace ohmpair {

namespace {

bool IsLetterKey(const std::string& key, char upper) {
  return key.size() == 1 && ToUpper(key[0]) == upper;
}

void ShowPage(Console& console, ProgramState& state) {
  ShowResultPage(console, state);
  DrawPageIndicator(console, state, PageIndicatorForm::LaterPage);
}

void ToggleSorting(Console& console, ProgramState& state) {
  console.Tone(5000, 1);
  console.Tone(2000, 2);
  state.SortEnabled = !state.SortEnabled;
  if (state.SortEnabled) {
    SortMatches(console, state.Search);
  } else {
    ResetSortIndex(state.Search.SortIndex);
  }
  state.ListPosition = 0;
  // Row 25 is left as it is, so it may still name a later page until the
  // next paging key brings it up to date.
  ShowResultPage(console, state);
}

}  // namespace

void WaitForKey(Console& console, ProgramState& state) { state.LastKey = console.ReadKey(); }

Step KeyLoop(Console& console, ProgramState& state) {
  WaitForKey(console, state);
  const std::string& key = state.LastKey;
  if (IsLetterKey(key, 'T')) return Step::AskTolerance;
  if (IsLetterKey(key, 'N')) {
    // Blanked in whatever colour the last key left current.
    console.MoveTo(25, 1);
    console.Write(std::string(79, ' '));
    return Step::AskTarget;
  }
  if (IsLetterKey(key, 'S')) {
    state.ConnectionMode =
        state.ConnectionMode == Connection::Series ? Connection::Parallel : Connection::Series;
    return Step::RunCalculation;
  }
  if (IsLetterKey(key, 'Q')) {
    console.SetColor(FrameColor(state));
    console.Clear();
    return Step::Quit;
  }
  if (IsLetterKey(key, 'U')) {
    ToggleSorting(console, state);
  } else if (key == kKeyPageDown || key == " " || key == kKeyEnter) {
    if (state.Search.MatchCount > state.ListPosition) ShowPage(console, state);
  } else if (key == kKeyPageUp) {
    // Back two pages from the bottom line of the page shown, never before
    // the first; on the first page this shows it again.
    if (state.ListPosition > state.Search.MatchCount) state.ListPosition = state.Search.MatchCount;
    state.ListPosition = static_cast<int16_t>(state.ListPosition - 2 * PageLines);
    if (state.ListPosition < 0) state.ListPosition = 0;
    ShowPage(console, state);
  }
  return Step::KeyLoop;
}

}  // namespace ohmpair
