#include "display/result_line.h"

#include <gtest/gtest.h>

#include <string>

#include "support/engine_fixture.h"
#include "values/more_series.h"
#include "values/series_ladder.h"

namespace ohmpair {
namespace {

struct LineCase {
  Connection mode;
  double target;
  int16_t m1, d1, m2, d2;
  const char* line;
};

// Each expected line is worked out by hand from the masks: three ten-column
// fields, a seven-column error and a seven-column percentage.
TEST(MatchLineText, RendersFirstSecondTotalErrorAndPercent) {
  const LineCase cases[] = {
      {Connection::Series, 500, 390, 0, 120, 0,
       "       390        120        510     -10   -2.000"},
      {Connection::Parallel, 350, 680, 0, 680, 0,
       "       680        680        340      10    2.857"},
      // Single-value row: second value 0 through the tenth-ohm mask.
      {Connection::Series, 4700, 470, 1, 0, 0, "     4,700        0.0      4,700       0    0.000"},
      {Connection::Parallel, 2000000, 402, 4, 402, 4,
       " 4,020,000  4,020,000  2,010,000  -10000   -0.500"},
      {Connection::Series, 1000, 953, 0, 464, -1,
       "       953       46.4        999       1    0.060"},
      // -0.5 ohm rounds away from zero.
      {Connection::Series, 100.5, 100, 0, 100, -2,
       "       100        1.0        101      -1   -0.498"},
      // 97.6 is below 100: tenth-ohm mask; exactly 100 is not.
      {Connection::Series, 1100, 100, 1, 976, -1,
       "     1,000       97.6      1,098       2    0.218"},
      {Connection::Series, 1100, 100, 1, 100, 0,
       "     1,000        100      1,100       0    0.000"},
  };
  for (const LineCase& c : cases) {
    testing::SearchRun s;
    s.Mode = c.mode;
    s.Target = c.target;
    ResetSortIndex(s.SortIndex);
    testing::RecordRow(s, c.m1, c.d1, c.m2, c.d2);
    EXPECT_EQ(MatchLineText(s, s.Target, s.Mode, 1), c.line);
  }
}

TEST(MatchLineText, FollowsTheSortIndex) {
  testing::SearchRun s = testing::Searched(99, 3, Connection::Series);
  s.SortIndex[1] = 11;  // (39, 56) shown first
  EXPECT_EQ(MatchLineText(s, s.Target, s.Mode, 1),
            "        39       56.0         95       4    4.040");
}

// The writer copies the first two columns from texts made once per series;
// every value it can meet in either column, kept or not, must come out as
// the general line has it, including the ones whose column overflows.
TEST(MatchLineWriter, WritesEveryLadderValueInEitherColumnAsTheGeneralLine) {
  PreferredTables tables;
  LoadPreferredTables(tables);
  for (const SeriesName series : AllSeries) {
    const SeriesLadder ladder(SeriesTable(tables, series));
    const MatchLineWriter writer(ladder);
    const PreferredTable table = ladder.Table();
    for (int16_t decade = SeriesLadder::kLowestDecade - 2;
         decade <= SeriesLadder::kHighestDecade + 2; ++decade) {
      for (const int16_t mantissa : table) {
        for (const bool inFirst : {true, false}) {
          MatchRow row{};
          (inFirst ? row.FirstMantissa : row.SecondMantissa) = mantissa;
          (inFirst ? row.FirstDecade : row.SecondDecade) = decade;
          (inFirst ? row.SecondMantissa : row.FirstMantissa) = 470;
          (inFirst ? row.SecondDecade : row.FirstDecade) = 1;
          MatchFigures f;
          f.First = PreferredOhms(row.FirstMantissa, row.FirstDecade);
          f.Second = PreferredOhms(row.SecondMantissa, row.SecondDecade);
          // A target close to the total, so the error columns do not
          // overflow and send the whole line the general way.
          const double target = (f.First + f.Second) * 1.001;
          f.Total = f.First + f.Second;
          f.Error = target - f.Total;
          f.ErrorPercent = f.Error * 100.0 / target;
          std::string expected;
          AppendMatchLine(expected, f);
          std::string actual;
          writer.Append(actual, ladder, row, f);
          ASSERT_EQ(actual, expected) << SeriesText(series) << " " << mantissa << " at " << decade;
        }
      }
    }
  }
}

}  // namespace
}  // namespace ohmpair
