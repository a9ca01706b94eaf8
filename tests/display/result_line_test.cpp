// Match lines: the worked-out lines, the sort index, and the fast writer against the general.
#include "display/result_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "display/number_text.h"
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
  for (const SeriesName series : kAllSeries) {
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
          expected.push_back('\n');
          std::string actual;
          writer.Append(actual, ladder, row, f);
          ASSERT_EQ(actual, expected) << SeriesText(series) << " " << mantissa << " at " << decade;
        }
      }
    }
  }
}

// The total, error and percentage are written by code of their own; each
// must give what the general line gives, at every change of length, commas
// and sign, on the rounding halves and near them, and hand over to the
// general way whatever overflows.
TEST(MatchLineWriter, WritesTheNumberFieldsAsTheGeneralLine) {
  PreferredTables tables;
  LoadPreferredTables(tables);
  const SeriesLadder ladder(SeriesTable(tables, SeriesName::E96));
  const MatchLineWriter writer(ladder);
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double total, error, percent;
    bool fast;  // written without the general way
  };
  const Case cases[] = {
      {0, 0, 0, true},
      {9, -0.0, -0.0, true},
      {10, 99, 9.9994, true},
      {99.5, -99.5, -9.9995, true},  // halves away from zero
      {100.49999999999999, 0.5, 0.0005, true},
      {999, -999999, -99.9994, true},
      {1000, 999999.4, 99.9994, true},
      {9999.5, -0.4, -0.0004, true},
      {123456, 12345.5, 12.3455, true},
      {999999.5, 2.5, 0.0125, true},
      {1234567, -3.5, -1.2345, true},
      {9999999, 1, 1, true},
      {9999999.5, 1, 1, true},  // eight digits: no commas
      {12345678, 1, 1, true},
      {99999999.5, 1, 1, false},  // nine digits
      {123456789, 1, 1, false},
      {1000, 999999.5, 1, false},  // seven-digit error
      {1000, -1000000, 1, false},
      {1000, 1, 99.9995, false},  // three-digit percentage
      {1000, 1, -100, false},
      {-1, 1, 1, false},
      {kNaN, 1, 1, false},
      {1000, std::numeric_limits<double>::infinity(), 1, false},
      {1000, 1, 1e-31, false},  // the exponent rule
  };
  // Whole ohms in the first column, both masks in the second.
  const MatchRow rows[] = {{475, 1, 221, 1, 0.0F}, {475, 1, 976, -1, 0.0F}};
  for (const MatchRow& row : rows) {
    const double first = PreferredOhms(row.FirstMantissa, row.FirstDecade);
    const double second = PreferredOhms(row.SecondMantissa, row.SecondDecade);
    // Against the mask text itself, which takes no shortcut.
    const std::string_view mask = second < 100 ? TenthOhmsLineMask : WholeOhmsLineMask;
    auto check = [&](double total, double error, double percent) {
      const MatchFigures f{first, second, total, error, percent};
      const std::string expected =
          FormatWithMask(mask, {first, second, total, error, percent}) + "\n";
      std::string actual;
      writer.Append(actual, ladder, row, f);
      EXPECT_EQ(actual, expected) << total << " " << error << " " << percent;
      char line[MatchLineWriter::kLineLength];
      const MatchSlots slots{ladder.SlotOf(row.FirstMantissa, row.FirstDecade),
                             ladder.SlotOf(row.SecondMantissa, row.SecondDecade)};
      return writer.WriteLine(line, slots, f) != nullptr;
    };
    for (const Case& c : cases) {
      EXPECT_EQ(check(c.total, c.error, c.percent), c.fast) << c.total << " " << c.error;
    }
    // Numbers of every length, a few on the halves of their last place and
    // the neighbouring doubles.
    std::mt19937_64 random(11);
    for (int i = 0; i < 20000; ++i) {
      const auto scale = [&](double top) {
        return std::pow(10.0, std::uniform_real_distribution<double>(-4, top)(random));
      };
      double total = std::round(scale(8.2));
      double error = scale(6.2) * (random() % 2 != 0 ? -1 : 1);
      double percent = scale(2.2) * (random() % 2 != 0 ? -1 : 1);
      if (i % 4 == 0) {
        total += 0.5;
        error = std::round(error) + 0.5;
        percent = std::round(percent * 1000) / 1000 + 0.0005;
      }
      if (i % 8 == 0) {
        total = std::nextafter(total, 0.0);
        percent = std::nextafter(percent, 1e3);
      }
      check(total, error, percent);
    }
  }
}

// Many lines at once: runs of equal numbers share their texts, and a line
// that goes the general way (an overflow, a value the ladder does not keep)
// must neither break a run nor be taken for part of one.
TEST(MatchLineWriter, AppendsManyLinesAsTheGeneralLines) {
  PreferredTables tables;
  LoadPreferredTables(tables);
  const SeriesLadder ladder(SeriesTable(tables, SeriesName::E96));
  const MatchLineWriter writer(ladder);
  const MatchSlots kept{ladder.SlotOf(475, 1), ladder.SlotOf(976, -1)};
  const MatchSlots notKept{ladder.SlotOf(475, 1), -1};
  // Each of the three numbers differs from the line before in turn.
  const MatchFigures plain{4750, 97.6, 4847.6, 2.4, 0.05};
  const MatchFigures error{4750, 97.6, 4847.6, -2.4, 0.05};
  const MatchFigures percent{4750, 97.6, 4847.6, -2.4, -0.05};
  const MatchFigures total{4750, 97.6, 4848.6, -2.4, -0.05};
  const MatchFigures overflow{4750, 97.6, 4847.6, 2.4, 100.5};
  const std::vector<MatchSlots> slots = {kept, kept, kept, kept, kept,    kept,
                                         kept, kept, kept, kept, notKept, kept};
  const std::vector<MatchFigures> figures = {plain, plain,    error, percent, total, total,
                                             plain, overflow, plain, total,   total, total};
  std::string expected = "x";
  for (const MatchFigures& f : figures) {
    AppendMatchLine(expected, f);
    expected.push_back('\n');
  }
  std::string actual = "x";
  writer.AppendLines(actual, slots, figures);
  EXPECT_EQ(actual, expected);
}

}  // namespace
}  // namespace ohmpair
