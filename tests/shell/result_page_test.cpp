// The result page: how far each row reaches, what it leaves, where headings and the label go.

#include "shell/result_page.h"

#include <gtest/gtest.h>

#include <string>

#include "console/memory_console.h"
#include "search/match_table.h"
#include "shell/program_state.h"
#include "shell/session.h"

namespace ohmpair {
namespace {

using testing::CellText;

// Rows 5..23 covered with marks, so every cell the page writes shows.
void MarkResultArea(MemoryConsole& console) {
  // The marks stop at column 79, short of the row end, so filling a row never wraps.
  for (int row = 5; row <= 23; ++row) {
    console.MoveTo(row, 1);
    console.Write(std::string(79, 'x'));
  }
}

TEST(ResultPage, MatchRowsReachColumn51AndBlankRowsColumn53) {
  MemoryConsole console;
  ProgramState state;
  state.ColorEnabled = true;
  state.TargetValue = 500.0;
  state.Search.MatchCount = 1;
  ResetSortIndex(state.Search.SortIndex);
  // Matches count from 1. The stored error is 10 without a sign, while the row shows 500 - 510 =
  // -10, which is -2.000 percent of the target.
  state.Search.Matches[1] = {390, 0, 120, 0, 10.0F};
  // Row 4 is the headings' row; the first match lands on the row below it.
  state.PageRow = 4;
  MarkResultArea(console);

  ShowResultPage(console, state);
  const ScreenBuffer& screen = console.Screen();
  EXPECT_EQ(CellText(screen, 5, 1, 53), "xx       390        120        510     -10   -2.000xx");
  // Columns 3 to 53 are blanked, two further than a match row reaches, and the mark in 54
  // survives.
  EXPECT_EQ(CellText(screen, 6, 1, 54), "xx" + std::string(51, ' ') + "x");
  EXPECT_EQ(CellText(screen, 23, 1, 54), "xx" + std::string(51, ' ') + "x");
  EXPECT_EQ(screen.At(5, 3).Color, kGreen);
  EXPECT_EQ(screen.At(23, 53).Color, kGreen);
  EXPECT_EQ(screen.CurrentColor(), kGreen);
  // Rows 5 to 23 are 19 rows: the position counts the 18 blank ones as well as the single match.
  EXPECT_EQ(state.ListPosition, 19);
  EXPECT_EQ(state.PageRow, 4);
  EXPECT_EQ(screen.ScrollCount(), 0);
}

TEST(ResultPage, HeadingsAndLabelInPanelColour) {
  MemoryConsole console;
  ProgramState state;
  state.ColorEnabled = true;
  // One match more than the 19 rows of a page, so the label must say 2 pages.
  state.Search.MatchCount = 20;
  state.ListPosition = 19;
  DrawColumnHeadings(console, state);
  DrawPageIndicator(console, state, PageIndicatorForm::FirstPage);
  const ScreenBuffer& screen = console.Screen();
  EXPECT_EQ(CellText(screen, 4, 29, 51), "Total    Error   %Error");
  EXPECT_EQ(screen.RowText(25),
            "Page 1 of 2   Pg-dn,space,enter - next page     T - tol   N - new    Q - quit");
  EXPECT_EQ(screen.At(4, 29).Color, kCyan);
  EXPECT_EQ(screen.At(4, 51).Color, kCyan);
  // Column 13 is a blank between two parts of the label and 77 its last character, so gaps take
  // the colour too.
  EXPECT_EQ(screen.At(25, 13).Color, kCyan);
  EXPECT_EQ(screen.At(25, 77).Color, kCyan);
  EXPECT_EQ(screen.CurrentColor(), kCyan);
  EXPECT_EQ(screen.ScrollCount(), 0);

  // A page drawn from position 13 to 31 counts as page 2.
  state.ListPosition = 31;
  // 50 matches need three pages, since two hold only 38.
  state.Search.MatchCount = 50;
  DrawPageIndicator(console, state, PageIndicatorForm::LaterPage);
  // The reference taken earlier shows the redrawn row, because it refers to the console's live
  // screen.
  EXPECT_EQ(screen.RowText(25),
            "Page 2 of 3   Pg-dn - next   Pg-up - Previous   T - tol   N - new    Q - quit");
}

}  // namespace
}  // namespace ohmpair
