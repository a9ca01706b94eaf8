// The calculator's run: the start-up letters, the frame, each calculation, the step loop.
#include "shell/driver.h"

#include "console/console.h"
#include "search/pair_search.h"
#include "shell/draw_helpers.h"
#include "shell/frame_dialogs.h"
#include "shell/key_loop.h"
#include "shell/program_state.h"
#include "shell/result_page.h"
#include "shell/sort_matches.h"
#include "values/ascii.h"

namespace ohmpair {

namespace {

// Only the text is folded to upper case, so the letter passed in must already be a capital.
bool HasLetter(std::string_view text, char upper) {
  for (char ch : text) {
    if (ToUpper(ch) == upper) return true;
  }
  return false;
}

}  // namespace

// All three settings are assigned on every call, so an empty tail gives no colour, sorting on and
// series mode, while "cup" gives colour, no sorting and parallel mode.
void ReadSwitches(ProgramState& state, std::string_view commandTail) {
  state.ColorEnabled = HasLetter(commandTail, 'C');
  state.SortEnabled = !HasLetter(commandTail, 'U');
  state.ConnectionMode = HasLetter(commandTail, 'P') ? Connection::Parallel : Connection::Series;
}

void StartUp(Console& console, ProgramState& state, std::string_view commandTail) {
  ReadSwitches(state, commandTail);
  // Needs the colour switch, so the tail has to be read first.
  console.SetMode(state.ColorEnabled);
  LoadPreferredTables(state.Tables);
  DrawFrame(console, state);
}

Step RunCalculation(Console& console, ProgramState& state) {
  // Clears the previous count; only the sort writes a new one.
  WriteAt(console, 8, 64, " Matches:      ");

  // Both labels are eight characters wide, so either one fully covers the other.
  WriteAt(console, 15, 67, state.ConnectionMode == Connection::Series ? " SERIES " : "PARALLEL");
  RunSearch(state.Search, state.TargetValue, state.ConnectionMode, SelectTable(state));
  if (state.SortEnabled) SortMatches(console, state.Search);

  // The page drawer steps both counters before it writes, so 0 and 4 put match 1 on row 5.
  state.ListPosition = 0;
  state.PageRow = 4;
  ShowResultPage(console, state);
  console.SetColor(PanelColor(state));
  DrawColumnHeadings(console, state);
  DrawPageIndicator(console, state, PageIndicatorForm::FirstPage);

  WriteAt(console, 18, 64, " S - Series/");
  WriteAt(console, 19, 64, "     Parallel");
  return Step::KeyLoop;
}

int RunProgram(Console& console, ProgramState& state, std::string_view commandTail) {
  StartUp(console, state, commandTail);
  Step step = Step::AskTolerance;
  // Each step returns its successor, and a dialog that rejects an entry returns itself, so a retry
  // is simply another turn of this loop.
  while (step != Step::Quit) {
    switch (step) {
      case Step::AskTolerance:
        step = AskTolerance(console, state);
        break;
      case Step::AskTarget:
        step = AskTarget(console, state);
        break;
      case Step::RunCalculation:
        step = RunCalculation(console, state);
        break;
      case Step::KeyLoop:
        step = KeyLoop(console, state);
        break;
      // Not reached, since the loop condition ends the run first; it keeps the switch complete
      // over the enum.
      case Step::Quit:
        break;
    }
  }
  return 0;
}

}  // namespace ohmpair
