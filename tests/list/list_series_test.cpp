// The series beyond the calculator's three: their tables, names, and both searches over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <span>

#include "search/pair_search.h"
#include "support/engine_fixture.h"
#include "values/more_series.h"

namespace ohmpair {
namespace {

void ExpectPreferredLayout(std::span<const int16_t> table, std::size_t n, int16_t top) {
  ASSERT_EQ(table.size(), n + 1);
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[1], 100);
  EXPECT_EQ(table[n], top);
  for (std::size_t i = 2; i <= n; ++i) EXPECT_LT(table[i - 1], table[i]) << i;
}

TEST(MoreSeries, E24HoldsE12AtEverySecondPlace) {
  ExpectPreferredLayout(kE24Table, 24, 910);
  const PreferredTables tables = testing::LoadedTables();
  for (std::size_t k = 1; k <= 12; ++k) EXPECT_EQ(kE24Table[2 * k - 1], tables.E12[k]) << k;
}

TEST(MoreSeries, E192HoldsE96AtEverySecondPlaceAndFollowsTheRoundedRoots) {
  ExpectPreferredLayout(kE192Table, 192, 988);
  const PreferredTables tables = testing::LoadedTables();
  for (std::size_t k = 1; k <= 96; ++k) EXPECT_EQ(kE192Table[2 * k - 1], tables.E96[k]) << k;
  // Each value is 100 x 10^((k-1)/192) to three figures, with the one
  // deviation the standard makes (920 where the root gives 919).
  for (std::size_t k = 1; k <= 192; ++k) {
    const double root = 100.0 * std::pow(10.0, static_cast<double>(k - 1) / 192.0);
    const int expected = k == 186 ? 920 : static_cast<int>(std::lround(root));
    EXPECT_EQ(kE192Table[k], expected) << k;
  }
}

TEST(MoreSeries, E3AndE6AreTheCoarsestSteps) {
  ExpectPreferredLayout(kE3Table, 3, 470);
  ExpectPreferredLayout(kE6Table, 6, 680);
  // E6 is every second E12 value, E3 every second E6 value.
  const PreferredTables tables = testing::LoadedTables();
  for (std::size_t k = 1; k <= 6; ++k) EXPECT_EQ(kE6Table[k], tables.E12[2 * k - 1]) << k;
  for (std::size_t k = 1; k <= 3; ++k) EXPECT_EQ(kE3Table[k], kE6Table[2 * k - 1]) << k;
}

TEST(MoreSeries, NamesClassesAndTables) {
  const PreferredTables tables = testing::LoadedTables();
  for (const SeriesName series : kAllSeries) {
    EXPECT_EQ(SeriesFromText(SeriesText(series)), series);
    const std::size_t n = SeriesTable(tables, series).size() - 1;
    EXPECT_EQ(SeriesText(series), "E" + std::to_string(n));
  }
  EXPECT_EQ(SeriesFromText("e192"), SeriesName::E192);
  EXPECT_EQ(SeriesFromText("e3"), SeriesName::E3);
  EXPECT_EQ(SeriesFromText("E6"), SeriesName::E6);
  for (const char* bad : {"", "E", "E5", "E03", "E120", "12", "E12 ", "F12"}) {
    EXPECT_FALSE(SeriesFromText(bad).has_value()) << bad;
  }
  // The calculator's class tables are the very ones the searches get.
  EXPECT_EQ(SeriesTable(tables, SeriesName::E96).data(), tables.E96.data());
}

// Both searches over the series the calculator lacks, on targets of every decade and
// around every preferred value: the rows fit the match table, every value
// recorded is a value of the series, and the pairs bracket the target.
TEST(MoreSeries, SearchesStayWithinTheMatchTableAndTheSeries) {
  const PreferredTables tables = testing::LoadedTables();
  SearchRecord s;
  for (const SeriesName series :
       {SeriesName::E3, SeriesName::E6, SeriesName::E24, SeriesName::E192}) {
    const PreferredTable table = SeriesTable(tables, series);
    const std::set<int16_t> mantissas(table.begin() + 1, table.end());
    std::vector<double> targets;
    for (double t = 99.0; t <= 2000000.0; t *= 1.0137) targets.push_back(t);
    for (int decade = 0; decade <= 4; ++decade) {
      for (std::size_t i = 1; i < table.size(); ++i) {
        const double value = PreferredOhms(table[i], static_cast<int16_t>(decade));
        for (const double offset : {-0.3, 0.0, 0.3, 9.99}) targets.push_back(value + offset);
      }
    }
    for (const Connection mode : {Connection::Series, Connection::Parallel}) {
      int most = 0;
      for (const double target : targets) {
        if (target < 99.0 || target > 2000000.0) continue;
        ASSERT_NO_THROW(RunSearch(s, target, mode, table)) << target;
        most = std::max<int>(most, s.MatchCount);
        bool below = false;
        bool above = false;
        for (int r = 1; r <= s.MatchCount; ++r) {
          const MatchRow& row = s.Matches[static_cast<std::size_t>(r)];
          EXPECT_TRUE(mantissas.contains(row.FirstMantissa)) << target;
          if (row.SecondMantissa != 0 || mode == Connection::Parallel) {
            EXPECT_TRUE(mantissas.contains(row.SecondMantissa)) << target;
          }
          below = below || row.SortKey <= 0;
          above = above || row.SortKey >= 0;
        }
        EXPECT_TRUE(below && above) << target;
      }
      EXPECT_LE(most, kMatchCapacity);
      ::testing::Test::RecordProperty(
          std::string(SeriesText(series)) + (mode == Connection::Series ? "_series" : "_parallel"),
          most);
    }
  }
}

}  // namespace
}  // namespace ohmpair
