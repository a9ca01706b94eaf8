// Whole screens of the calculator for its main flows, on the in-memory console.
// The expected screens were worked out from the rules for the search, the ordering and the number
// masks, not copied from a run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "shell/program_state.h"
#include "shell/session.h"
#include "support/screen_expect.h"

namespace ohmpair {
namespace {

using testing::Session;

// E12, series, 4,700 ohms: the single value 4,700 lies in the middle of the
// ordered list, the three pairs that miss by 200 below keep the order the
// quicksort leaves them in.
constexpr std::string_view kSeries4700 = R"(
╔═════════════════════════════════════════════════════════════════════════════╗
║ ohmpair  -  closest series and parallel pairs of E96, E48 and E12 resistors ║
╚═════════════════════════════════════════════════════════════════════════════╝
┌───────────────────────────Total────Error───%Error──────────┬────────────────┐
│      2,200      2,200      4,400     300    6.383          │ Target:        │
│      3,300      1,200      4,500     200    4.255          │      4,700     │
│      2,700      1,800      4,500     200    4.255          │                │
│      1,800      2,700      4,500     200    4.255          │  Matches: 11   │
│      3,900        680      4,580     120    2.553          │                │
│      4,700        0.0      4,700       0    0.000          │ Resistor       │
│      3,900        820      4,720     -20   -0.426          │ tolerance:  5% │
│      3,300      1,500      4,800    -100   -2.128          │                │
│      2,200      2,700      4,900    -200   -4.255          │                │
│      2,700      2,200      4,900    -200   -4.255          │                │
│      1,800      3,300      5,100    -400   -8.511          │     SERIES     │
│                                                            │                │
│                                                            │                │
│                                                            │  S - Series/   │
│                                                            │      Parallel  │
│                                                            │                │
│                                                            │                │
│                                                            │                │
│                                                            │                │
└────────────────────────────────────────────────────────────┴────────────────┘
Page 1 of 1   Pg-dn,space,enter - next page     T - tol   N - new    Q - quit
)";

// E12, parallel, 350 ohms.
constexpr std::string_view kParallel350 = R"(
╔═════════════════════════════════════════════════════════════════════════════╗
║ ohmpair  -  closest series and parallel pairs of E96, E48 and E12 resistors ║
╚═════════════════════════════════════════════════════════════════════════════╝
┌───────────────────────────Total────Error───%Error──────────┬────────────────┐
│        330      2,700        294      56   15.983          │ Target:        │
│        330      3,300        300      50   14.286          │        350     │
│        560        820        333      17    4.928          │                │
│        470      1,200        338      12    3.507          │  Matches: 11   │
│        680        680        340      10    2.857          │                │
│        390      3,300        349       1    0.348          │ Resistor       │
│        390      3,900        355      -5   -1.299          │ tolerance:  5% │
│        470      1,500        358      -8   -2.248          │                │
│        560      1,000        359      -9   -2.564          │                │
│        820        680        372     -22   -6.210          │                │
│        820        820        410     -60  -17.143          │    PARALLEL    │
│                                                            │                │
│                                                            │                │
│                                                            │  S - Series/   │
│                                                            │      Parallel  │
│                                                            │                │
│                                                            │                │
│                                                            │                │
│                                                            │                │
└────────────────────────────────────────────────────────────┴────────────────┘
Page 1 of 1   Pg-dn,space,enter - next page     T - tol   N - new    Q - quit
)";

// The eleven rows are the single 4,700 and two pairs for each of five first values: 3,900, 3,300,
// 2,700, 2,200 and 1,800. For 3,900 the ideal partner is 800, which gives the rows with 820 and
// 680. Error is target minus total, so the ordered list runs from the smallest total, 4,400 with
// +300, to the largest, 5,100 with -400. %Error relates the error to the target: 300 / 4,700 is
// 6.383 %.
TEST(CalculatorScreen, FirstPageOfASeriesList) {
  // The first Enter confirms tolerance class 3 and the second the target. Then the keys run out
  // while the program waits for a command, so the session holds the finished first page.
  const Session s("", {"3\r4700\r"});
  EXPECT_TRUE(ScreenIs(s.console, kSeries4700));
  // The accepted target, then the end of the sort.
  EXPECT_EQ(s.console.Tones(), (std::vector<ToneEvent>{{5000, 1}, {5000, 1}}));
  // The cursor is hidden while a command key is awaited; the entry boxes show it again.
  EXPECT_FALSE(s.console.Screen().CursorVisible());
  // Text in the bottom row must not push the screen up. The count is checked separately because a
  // page redrawn after a scroll could still look right.
  EXPECT_EQ(s.console.Screen().ScrollCount(), 0);
}

TEST(CalculatorScreen, SwapToParallelAndBack) {
  // S keeps the target and runs the calculation again in the other mode, so no dialog opens in
  // between. The rows also show that errors are worked out before rounding: 390 with 3,300 makes
  // 348.78, printed as 349 with an error of 1, yet %Error is 0.348, from 1.22 / 350, and not the
  // 0.286 that a whole ohm would give.
  const Session swapped("", {"3\r350\rS"});
  EXPECT_TRUE(ScreenIs(swapped.console, kParallel350));
  // The P letter starts where S leads.
  const Session started("p", {"3\r350\r"});
  // This session has not shown a series list at any time. Matching the same picture as the swapped
  // one therefore proves that S leaves nothing of the series page behind, neither in the rows nor
  // in the side panel.
  EXPECT_TRUE(ScreenIs(started.console, kParallel350));
  // A second S brings back the same list as before the first.
  const Session twice("", {"3\r350\rSS"});
  // The reference stops before any S. Text is compared as a whole, so rows, count, mode heading
  // and page label must all come back; the tones are left out, since the repeated sorts add beeps
  // of their own.
  const Session once("", {"3\r350\r"});
  EXPECT_EQ(twice.console.Screen().Text(), once.console.Screen().Text());
}

TEST(CalculatorScreen, SecondPageOfALongerList) {
  // Class 2 gives 31 matches for 1,000 ohms. Page 1 takes positions 1 to 19, so Page Down shows
  // positions 20 to 31, twelve rows from screen row 5 to 16. Rows 17 to 23 held results a moment
  // before and have to be blanked.
  const Session s("", {"2\r1000\r", kKeyPageDown});
  // Values below 100 ohms keep a decimal in the first two columns, while Total and Error are
  // rounded to whole ohms. That is why two rows read 1,004 and -4 with different percentages: 562
  // + 442 is exactly 1,004, giving -0.400, but 909 + 95.3 is 1,004.3, giving -0.430.
  EXPECT_TRUE(ScreenIs(s.console, R"(
╔═════════════════════════════════════════════════════════════════════════════╗
║ ohmpair  -  closest series and parallel pairs of E96, E48 and E12 resistors ║
╚═════════════════════════════════════════════════════════════════════════════╝
┌───────────────────────────Total────Error───%Error──────────┬────────────────┐
│        787        215      1,002      -2   -0.200          │ Target:        │
│        715        287      1,002      -2   -0.200          │      1,000     │
│        825        178      1,003      -3   -0.300          │                │
│        562        442      1,004      -4   -0.400          │  Matches: 31   │
│        909       95.3      1,004      -4   -0.430          │                │
│        866        140      1,006      -6   -0.600          │ Resistor       │
│        750        261      1,011     -11   -1.100          │ tolerance:  1% │
│        590        422      1,012     -12   -1.200          │                │
│        681        332      1,013     -13   -1.300          │                │
│        649        365      1,014     -14   -1.400          │                │
│        511        511      1,022     -22   -2.200          │     SERIES     │
│        487        536      1,023     -23   -2.300          │                │
│                                                            │                │
│                                                            │  S - Series/   │
│                                                            │      Parallel  │
│                                                            │                │
│                                                            │                │
│                                                            │                │
│                                                            │                │
└────────────────────────────────────────────────────────────┴────────────────┘
Page 2 of 2   Pg-dn - next   Pg-up - Previous   T - tol   N - new    Q - quit
)"));
  // The position moves by whole pages, 19 + 19 = 38, and is not cut to the 31 matches. Page Up
  // caps it by the count later, before stepping back.
  EXPECT_EQ(s.state.ListPosition, 38);
}

TEST(CalculatorScreen, UnorderingRedrawsFromTheTopAndLeavesTheLabel) {
  // Page Down comes first so that U has to return from position 38 to the top. In recording order
  // the single value leads, followed by the first values from the largest down, each with its
  // upper partner before its lower one: 953 with 48.7, then 953 with 46.4. The 19 rows are that
  // single value and nine such pairs, 953 down to 649.
  const Session s("", {"2\r1000\r", kKeyPageDown, "U"});
  // The list from position 1 in the order the search found the pairs, under
  // the stale page-2 label; the count of the earlier sort stays.
  EXPECT_TRUE(ScreenIs(s.console, R"(
╔═════════════════════════════════════════════════════════════════════════════╗
║ ohmpair  -  closest series and parallel pairs of E96, E48 and E12 resistors ║
╚═════════════════════════════════════════════════════════════════════════════╝
┌───────────────────────────Total────Error───%Error──────────┬────────────────┐
│      1,000        0.0      1,000       0    0.000          │ Target:        │
│        953       48.7      1,002      -2   -0.170          │      1,000     │
│        953       46.4        999       1    0.060          │                │
│        909       95.3      1,004      -4   -0.430          │  Matches: 31   │
│        909       90.9      1,000       0    0.010          │                │
│        866        140      1,006      -6   -0.600          │ Resistor       │
│        866        133        999       1    0.100          │ tolerance:  1% │
│        825        178      1,003      -3   -0.300          │                │
│        825        169        994       6    0.600          │                │
│        787        215      1,002      -2   -0.200          │                │
│        787        205        992       8    0.800          │     SERIES     │
│        750        261      1,011     -11   -1.100          │                │
│        750        249        999       1    0.100          │                │
│        715        287      1,002      -2   -0.200          │  S - Series/   │
│        715        274        989      11    1.100          │      Parallel  │
│        681        332      1,013     -13   -1.300          │                │
│        681        316        997       3    0.300          │                │
│        649        365      1,014     -14   -1.400          │                │
│        649        348        997       3    0.300          │                │
└────────────────────────────────────────────────────────────┴────────────────┘
Page 2 of 2   Pg-dn - next   Pg-up - Previous   T - tol   N - new    Q - quit
)"));
  // The first two tones belong to the target and its sort, the last two to U. Page Down is silent,
  // and no third tone follows U because nothing is sorted when ordering goes off.
  EXPECT_EQ(s.console.Tones(),
            (std::vector<ToneEvent>{{5000, 1}, {5000, 1}, {5000, 1}, {2000, 2}}));
  // U redraws the rows but not the label, so the result colour is the last one set. It matters
  // beyond this screen: a following N draws the target box in whatever colour is current.
  EXPECT_EQ(s.console.Screen().CurrentColor(), ResultColor(s.state));

  // The next page brings row 25 up to date, still in recording order.
  const Session next("", {"2\r1000\r", kKeyPageDown, "U", kKeyPageDown});
  // U set the position back to 19, so this page starts at position 20. The single value and nine
  // pairs fill the first 19 places, which makes position 20 the upper row of the tenth first
  // value: 619 with 383, where the ideal partner is 381.
  EXPECT_EQ(next.console.Screen().RowText(5),
            "\u2502        619        383      1,002      -2   -0.200          \u2502"
            " Target:        \u2502");
  // The first 14 characters are the label with its padding. It reads the same as the stale one
  // did, but now agrees with the rows above it, which do come from page 2.
  EXPECT_EQ(next.console.Screen().RowText(25).substr(0, 14), "Page 2 of 2   ");
}

// The first U drops the order, the second sorts again. Equal errors must also fall in the same
// places as after the first sort: 866 with 133 and 750 with 249 both total 999 and both stand on
// page 1. Since the sort does not keep the order of equal rows by itself, it has to start from the
// same recording order both times.
TEST(CalculatorScreen, UnorderingTwiceRestoresTheOrder) {
  const Session plain("", {"2\r1000\r"});
  const Session twice("", {"2\r1000\r", kKeyPageDown, "UU"});
  // Just the result rows are compared. Row 25 differs by design: the session that paged still
  // carries its page 2 label after the two U keys, while the plain one shows page 1.
  for (int row = 5; row <= 23; ++row) {
    EXPECT_EQ(twice.console.Screen().RowText(row), plain.console.Screen().RowText(row)) << row;
  }
  EXPECT_TRUE(twice.state.SortEnabled);
}

// The old list, count and target stay on the screen while a new target is typed, and the box is
// drawn straight over them. It covers rows 6 to 9 from column 10 to 36, so the first digits of
// three rows still show on its left and their errors on its right.
TEST(CalculatorScreen, NewTargetBlanksTheBottomLine) {
  // No Enter follows the 12, so the session stops in the middle of the entry. Although 12 is below
  // the minimum of 99, it is shown without complaint, because an entry is judged when Enter
  // arrives.
  const Session s("", {"3\r4700\r", "N12"});
  EXPECT_TRUE(ScreenIs(s.console, R"(
╔═════════════════════════════════════════════════════════════════════════════╗
║ ohmpair  -  closest series and parallel pairs of E96, E48 and E12 resistors ║
╚═════════════════════════════════════════════════════════════════════════════╝
┌───────────────────────────Total────Error───%Error──────────┬────────────────┐
│      2,200      2,200      4,400     300    6.383          │ Target:        │
│      3,╔═════════════════════════╗   200    4.255          │      4,700     │
│      2,║Target value? 12         ║   200    4.255          │                │
│      1,╚═════════════════════════╝   200    4.255          │  Matches: 11   │
│      3,900        680      4,580     120    2.553          │                │
│      4,700        0.0      4,700       0    0.000          │ Resistor       │
│      3,900        820      4,720     -20   -0.426          │ tolerance:  5% │
│      3,300      1,500      4,800    -100   -2.128          │                │
│      2,200      2,700      4,900    -200   -4.255          │                │
│      2,700      2,200      4,900    -200   -4.255          │                │
│      1,800      3,300      5,100    -400   -8.511          │     SERIES     │
│                                                            │                │
│                                                            │                │
│                                                            │  S - Series/   │
│                                                            │      Parallel  │
│                                                            │                │
│                                                            │                │
│                                                            │                │
│                                                            │                │
└────────────────────────────────────────────────────────────┴────────────────┘

)"));
  // Typing needs a visible cursor, unlike the wait for a command key.
  EXPECT_TRUE(s.console.Screen().CursorVisible());
  // The prompt fills columns 11 to 24 and the entry starts at 25, so two typed digits leave the
  // cursor at 27.
  EXPECT_EQ(s.console.Screen().CursorColumn(), 27);
}

// T leads to the tolerance question, and once that is answered the target question follows by
// itself, without an N. Nothing is redrawn in between, so both boxes stand on the screen together
// with the 5% list, although the panel reads 1% by then. The rows change after the new target is
// accepted and searched.
TEST(CalculatorScreen, NewToleranceAsksBothAgainOverTheOldList) {
  // Row 25 keeps its label; the new class is in the side panel already.
  const Session s("", {"3\r4700\r", "T2\r10"});
  // The tolerance box takes rows 16 to 21, below the eleven results, so this list loses none of
  // its rows to it. The target box does cover part of the results, as it does after N. The bottom
  // line differs from the N case: it is kept here and blanked there.
  EXPECT_TRUE(ScreenIs(s.console, R"(
╔═════════════════════════════════════════════════════════════════════════════╗
║ ohmpair  -  closest series and parallel pairs of E96, E48 and E12 resistors ║
╚═════════════════════════════════════════════════════════════════════════════╝
┌───────────────────────────Total────Error───%Error──────────┬────────────────┐
│      2,200      2,200      4,400     300    6.383          │ Target:        │
│      3,╔═════════════════════════╗   200    4.255          │      4,700     │
│      2,║Target value? 10         ║   200    4.255          │                │
│      1,╚═════════════════════════╝   200    4.255          │  Matches: 11   │
│      3,900        680      4,580     120    2.553          │                │
│      4,700        0.0      4,700       0    0.000          │ Resistor       │
│      3,900        820      4,720     -20   -0.426          │ tolerance:  1% │
│      3,300      1,500      4,800    -100   -2.128          │                │
│      2,200      2,700      4,900    -200   -4.255          │                │
│      2,700      2,200      4,900    -200   -4.255          │                │
│      1,800      3,300      5,100    -400   -8.511          │     SERIES     │
│        ╔══════════════════════╗                            │                │
│        ║Resistor Tolerance: 2 ║                            │                │
│        ║ 1 - .1%              ║                            │  S - Series/   │
│        ║ 2 -  1%              ║                            │      Parallel  │
│        ║ 3 -  5%              ║                            │                │
│        ╚══════════════════════╝                            │                │
│                                                            │                │
│                                                            │                │
└────────────────────────────────────────────────────────────┴────────────────┘
Page 1 of 1   Pg-dn,space,enter - next page     T - tol   N - new    Q - quit
)"));
  // Both tones come from the first calculation. An accepted tolerance makes no sound, and the 10
  // has not been confirmed, so it is neither refused nor searched.
  EXPECT_EQ(s.console.Tones().size(), 2U);
}

// The entry starts at column 31 and the right border stands at column 33, which leaves two cells
// inside the box. Of 12345, the 1 and 2 fit, the 3 replaces the border and the 4 and 5 land in
// columns 34 and 35.
TEST(CalculatorScreen, LongToleranceEntryRunsOverTheBorder) {
  const Session typing("", {"12345"});
  // This is also the screen before the first calculation: the heading row has no column titles,
  // the side panel is empty and row 25 is blank.
  EXPECT_TRUE(ScreenIs(typing.console, R"(
╔═════════════════════════════════════════════════════════════════════════════╗
║ ohmpair  -  closest series and parallel pairs of E96, E48 and E12 resistors ║
╚═════════════════════════════════════════════════════════════════════════════╝
┌────────────────────────────────────────────────────────────┬────────────────┐
│                                                            │                │
│                                                            │                │
│                                                            │                │
│                                                            │                │
│                                                            │                │
│                                                            │                │
│                                                            │                │
│                                                            │                │
│                                                            │                │
│                                                            │                │
│                                                            │                │
│        ╔══════════════════════╗                            │                │
│        ║Resistor Tolerance: 12345                          │                │
│        ║ 1 - .1%              ║                            │                │
│        ║ 2 -  1%              ║                            │                │
│        ║ 3 -  5%              ║                            │                │
│        ╚══════════════════════╝                            │                │
│                                                            │                │
│                                                            │                │
└────────────────────────────────────────────────────────────┴────────────────┘

)"));

  // Rejected: the box comes back with its border; what ran past it stays.
  const Session rejected("", {"12345\r"});
  // 12345 would fit an int16_t but is no class from 1 to 3. Drawing the box again blanks columns
  // 31 and 32 and puts the border back over the 3. The redraw ends at column 33, so the 45 behind
  // it is not wiped.
  EXPECT_TRUE(ScreenIs(rejected.console, R"(
╔═════════════════════════════════════════════════════════════════════════════╗
║ ohmpair  -  closest series and parallel pairs of E96, E48 and E12 resistors ║
╚═════════════════════════════════════════════════════════════════════════════╝
┌────────────────────────────────────────────────────────────┬────────────────┐
│                                                            │                │
│                                                            │                │
│                                                            │                │
│                                                            │                │
│                                                            │                │
│                                                            │                │
│                                                            │                │
│                                                            │                │
│                                                            │                │
│                                                            │                │
│                                                            │                │
│        ╔══════════════════════╗                            │                │
│        ║Resistor Tolerance:   ║45                          │                │
│        ║ 1 - .1%              ║                            │                │
│        ║ 2 -  1%              ║                            │                │
│        ║ 3 -  5%              ║                            │                │
│        ╚══════════════════════╝                            │                │
│                                                            │                │
│                                                            │                │
└────────────────────────────────────────────────────────────┴────────────────┘

)"));
  // One low tone for the whole entry: the digits past the border are not refused one by one while
  // they are typed.
  EXPECT_EQ(rejected.console.Tones(), (std::vector<ToneEvent>{{500, 3}}));
  // The cursor is back on the first entry cell. The box edge is column 10 and the prompt with its
  // space takes the next 20 cells, so the entry begins at 31.
  EXPECT_EQ(rejected.console.Screen().CursorRow(), 17);
  EXPECT_EQ(rejected.console.Screen().CursorColumn(), 31);
}

}  // namespace
}  // namespace ohmpair
