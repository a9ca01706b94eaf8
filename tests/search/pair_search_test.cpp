// Both pair searches on worked examples, their edge cases, and the setup before them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "support/engine_fixture.h"

namespace ohmpair {
namespace {

using ::testing::ElementsAreArray;
using testing::ListedPairs;
using testing::OhmPair;
using testing::Searched;

// Runs the series and parallel searches on known targets and compares the recorded rows with
// written-out pairs. One parameterised test checks the row count and the two ends of each list;
// the tests after it look at stored errors, rounding beside preferred values, a coarse table, the
// starting cursors and repeated runs. The lists are in recording order, not sorted by error, so
// they also pin the path the search takes: the first value never rises from one row to the next.
std::vector<OhmPair> Head(std::vector<OhmPair> pairs, std::size_t n) {
  pairs.resize(std::min(n, pairs.size()));
  return pairs;
}
// Clamping to the size keeps the start iterator inside the vector, so a list that is too short
// fails the comparison instead of reading before its beginning.
std::vector<OhmPair> Tail(const std::vector<OhmPair>& pairs, std::size_t n) {
  return {pairs.end() - static_cast<std::ptrdiff_t>(std::min(n, pairs.size())), pairs.end()};
}

// One row of the case table. The head is compared with as many leading rows as it holds, so a case
// may list just the rows that matter; an empty tail skips the check of the last rows.
struct SearchCase {
  const char* name;
  double target;
  int16_t toleranceClass;
  Connection mode;
  int rows;  // -1: not checked
  std::vector<OhmPair> head;
  std::vector<OhmPair> tail;
};

// GoogleTest finds this overload through the namespace of SearchCase, so it must stay beside that
// type. Without it a failure would print the parameter as raw bytes.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class WorkedSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(WorkedSearch, RecordsThePairsInTheirFixedOrder) {
  const SearchCase& c = GetParam();
  const testing::SearchRun s = Searched(c.target, c.toleranceClass, c.mode);
  const std::vector<OhmPair> pairs = ListedPairs(s);
  if (c.rows >= 0) {
    EXPECT_EQ(s.MatchCount, c.rows);
  }
  EXPECT_THAT(Head(pairs, c.head.size()), ElementsAreArray(c.head));
  if (!c.tail.empty()) {
    EXPECT_THAT(Tail(pairs, c.tail.size()), ElementsAreArray(c.tail));
  }
}

const Connection S = Connection::Series;
const Connection P = Connection::Parallel;

// In series, a first value is usually followed by the partner just above the remainder and then
// the one just below. For 2246, 2150 leaves 96, which lies between 95.3 and 100, so the two
// partners come from different decades. In parallel, 560 at target 350 needs 560 x 350 / 210 =
// 933.3, giving 1000 and then 820. The last argument turns each name into a test suffix;
// GoogleTest wants these unique and made of letters, digits and underscores, hence 100_5 for
// 100.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkedSearch,
    ::testing::Values(
        SearchCase{"SeriesE12At99",
                   99,
                   3,
                   S,
                   11,
                   {{100, 0},
                    {82, 18},
                    {82, 15},
                    {68, 33},
                    {68, 27},
                    {56, 47},
                    {56, 39},
                    {47, 56},
                    {47, 47},
                    {39, 68},
                    {39, 56}},
                   {}},
        SearchCase{"SeriesE12At4700",
                   4700,
                   3,
                   S,
                   11,
                   {{4700, 0},
                    {3900, 820},
                    {3900, 680},
                    {3300, 1500},
                    {3300, 1200},
                    {2700, 2200},
                    {2700, 1800},
                    {2200, 2700},
                    {2200, 2200},
                    {1800, 3300},
                    {1800, 2700}},
                   {}},
        SearchCase{"SeriesE48At1000",
                   1000,
                   2,
                   S,
                   31,
                   {{1000, 0}, {953, 48.7}, {953, 46.4}, {909, 95.3}, {909, 90.9}, {866, 140}},
                   {{487, 536}, {487, 511}}},
        SearchCase{
            "SeriesE48At970WrapsToTheNextDecade", 970, 2, S, 32, {{953, 17.8}, {953, 16.9}}, {}},
        SearchCase{
            "SeriesE48At1005IgnoresAValueBelow", 1005, 2, S, -1, {{1000, 5.11}, {1000, 4.87}}, {}},
        SearchCase{"SeriesE96At999995", 999995, 1, S, -1, {{1000000, 0}}, {}},
        SearchCase{"SeriesE12At999995", 999995, 3, S, -1, {{1000000, 0}}, {}},
        SearchCase{"SeriesE48At2246PartnerAboveTopEntry",
                   2246,
                   2,
                   S,
                   -1,
                   {{2150, 100}, {2150, 95.3}, {2050, 196}, {2050, 187}},
                   {}},
        SearchCase{"SeriesE12At1100", 1100, 3, S, -1, {{1000, 100}, {1000, 82}}, {}},
        SearchCase{"SeriesE48At100_5SubOhmPartner",
                   100.5,
                   2,
                   S,
                   33,
                   {{105, 0}, {100, 1.0}, {100, 0.953}, {95.3, 5.36}, {95.3, 5.11}},
                   {}},
        SearchCase{
            "SeriesE12At1000_5SubOhmPartner", 1000.5, 3, S, -1, {{1000, 1.0}, {1000, 0.82}}, {}},
        SearchCase{"ParallelE12At350",
                   350,
                   3,
                   P,
                   11,
                   {{820, 820},
                    {820, 680},
                    {680, 680},
                    {560, 1000},
                    {560, 820},
                    {470, 1500},
                    {470, 1200},
                    {390, 3900},
                    {390, 3300},
                    {330, 3300},
                    {330, 2700}},
                   {}},
        SearchCase{"ParallelE48At500TwiceIsAPowerOfTen",
                   500,
                   2,
                   P,
                   -1,
                   {{1000, 1000}, {1000, 953}, {953, 953}, {909, 1150}, {909, 1100}},
                   {}},
        SearchCase{"ParallelE96At500", 500, 1, P, -1, {{1000, 1000}, {1000, 976}, {976, 976}}, {}},
        SearchCase{"ParallelE12At500", 500, 3, P, -1, {{1000, 1000}, {1000, 820}, {820, 820}}, {}},
        SearchCase{"ParallelE12At450TwiceAboveTopEntry",
                   450,
                   3,
                   P,
                   -1,
                   {{1000, 1000}, {1000, 820}, {820, 820}},
                   {}},
        SearchCase{"ParallelE48At480", 480, 2, P, -1, {{1000, 1000}, {1000, 953}, {953, 953}}, {}},
        SearchCase{"ParallelE48At1000TargetIsPreferred",
                   1000,
                   2,
                   P,
                   33,
                   {{2050, 2050}, {2050, 1960}, {1960, 1960}},
                   {{1000, 20500}, {1000, 19600}, {953, 19600}, {953, 18700}}},
        SearchCase{"ParallelE48At99EndsInTheDecadeBelow",
                   99,
                   2,
                   P,
                   -1,
                   {{205, 205}, {205, 196}, {196, 196}},
                   {}},
        SearchCase{"ParallelE96At2000000", 2000000, 1, P, -1, {{4020000, 4020000}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParallelSearch, LastFirstValueAt99IsTheTopEntryOfTheDecadeBelow) {
  const testing::SearchRun s = Searched(99, 2, Connection::Parallel);
  const MatchRow& last = s.Matches[static_cast<std::size_t>(s.MatchCount)];
  // 953 with decade -1 is 95.3, already below the target of 99. Stepping down from 100 has to move
  // to the table's last entry and lower the decade together.
  EXPECT_EQ(last.FirstMantissa, 953);
  EXPECT_EQ(last.FirstDecade, -1);
}

TEST(SeriesSearch, ErrorsOfTheWorkedExampleAreStoredAsTotalMinusTarget) {
  const testing::SearchRun s = Searched(99, 3, Connection::Series);
  // Row 3 is 82 + 15 - 99 = -2 and row 10 is 39 + 68 - 99 = 8. The listings show the error with
  // the opposite sign, as target minus total, so the two must not be mixed up.
  const float expected[] = {1, 1, -2, 2, -4, 4, -4, 4, -5, 8, -4};
  ASSERT_EQ(s.MatchCount, 11);
  for (int r = 1; r <= 11; ++r) {
    EXPECT_FLOAT_EQ(s.Matches[static_cast<std::size_t>(r)].SortKey, expected[r - 1]) << "row " << r;
  }
}

TEST(SeriesSearch, ExactPartnersGiveZeroError) {
  // 2050 + 196 and 1000 + 100 hit their targets exactly.
  for (const auto& [target, cls, row] :
       {std::tuple{2246.0, int16_t{2}, 3}, {1100.0, int16_t{3}, 1}}) {
    const testing::SearchRun s = Searched(target, cls, Connection::Series);
    // The two partners of 2150 fill rows 1 and 2, which puts 2050 + 196 in row 3. All these values
    // are whole numbers, exact in double, so the key can be compared with 0 without a tolerance.
    EXPECT_EQ(s.Matches[static_cast<std::size_t>(row)].SortKey, 0.0F) << target;
  }
}

TEST(ParallelSearch, ComputedPartnerAtTheExactValueStillStopsThere) {
  // 1100 || 11000 = 1000 exactly; the scan must stop on 11000, not pass it.
  const testing::SearchRun s = Searched(1000, 2, Connection::Parallel);
  bool found = false;
  for (int r = 1; r <= s.MatchCount; ++r) {
    const MatchRow& row = s.Matches[static_cast<std::size_t>(r)];
    if (row.FirstMantissa == 110 && row.FirstDecade == 1) {
      EXPECT_EQ(row.SecondMantissa, 110);
      EXPECT_EQ(row.SecondDecade, 2);
      EXPECT_EQ(row.SortKey, 0.0F);
      // The row after the exact hit must hold the next value down, 10500, which gives about 995.7.
      // Had the scan run past 11000, both rows would be one step off.
      const MatchRow& lower = s.Matches[static_cast<std::size_t>(r + 1)];
      EXPECT_EQ(lower.SecondMantissa, 105);
      EXPECT_EQ(lower.SecondDecade, 2);
      found = true;
      break;
    }
  }
  // Without this flag the test would pass when no row has 1100 as its first value, since the
  // checks in the loop would never run.
  EXPECT_TRUE(found);
}

TEST(ParallelSearch, TargetsAHairBelowAPreferredValueGiveOnlyFiniteValues) {
  // 1/T - 1/R1 rounds to 0 for R1 = 1000 here, which made the partner infinite.
  for (const double target : {999.9999999999999, 99999.99999999999}) {
    for (const int16_t cls : {int16_t{1}, int16_t{2}, int16_t{3}}) {
      const testing::SearchRun s = Searched(target, cls, Connection::Parallel);
      EXPECT_GT(s.MatchCount, 0);
      for (const auto& [first, second] : ListedPairs(s)) {
        // For a target about 1e-13 below 1000, the partner of 1000 works out near 1e19 ohms. That
        // is finite but useless, so the bound of 1e9 is needed besides the finiteness checks.
        ASSERT_TRUE(std::isfinite(first) && std::isfinite(second) && second < 1e9)
            << target << ": " << first << " || " << second;
      }
    }
  }
}

TEST(ParallelSearch, ACoarseTableNeverPairsAValueWithTheZeroEntry) {
  // 100, 220, 470: from 470 (above 2T = 300) one step lands on 220 and the
  // next on 100, below T, before the second cursor has left entry 0.
  constexpr std::array<int16_t, 4> kCoarse = {0, 100, 220, 470};
  for (const double target : {150.0, 160.0, 1500.0, 210.0}) {
    SearchRecord s;
    // The table is passed directly because the gaps that provoke this case are wider than those of
    // the class tables. Its entry 0 is a placeholder, not a resistor value.
    RunSearch(s, target, Connection::Parallel, PreferredTable(kCoarse));
    ASSERT_GT(s.MatchCount, 3) << target;
    for (int r = 1; r <= s.MatchCount; ++r) {
      const MatchRow& row = s.Matches[static_cast<std::size_t>(r)];
      EXPECT_NE(row.SecondMantissa, 0) << target << ", row " << r;
      // A total of 0 ohms would give a key of exactly minus the target, so this catches a zero
      // partner through the error as well.
      EXPECT_GT(row.SortKey, -static_cast<float>(target)) << target << ", row " << r;
    }
  }
}

TEST(SearchDriver, StartingDecadeIsExactAtPowersOfTen) {
  struct Case {
    double value;
    int16_t decade;
  };
  // The decade is the power of ten that scales a mantissa from 100 to 999: 99 is 990 x 10^-1 and
  // 2000000 is 200 x 10^4. For 999.9999999999999 the double logarithm rounds to 3, so taking its
  // floor alone would give decade 1 instead of 0.
  const Case cases[] = {{99, -1},  {100, 0},     {999.9, 0},
                        {1000, 1}, {2000000, 4}, {999.9999999999999, 0},
                        {1e6, 4},  {0.5, -3},    {0.1, -3}};
  for (const Case& c : cases) EXPECT_EQ(StartingDecade(c.value), c.decade) << c.value;
}

TEST(SearchDriver, ParallelModeStartsBothCursorsFromTwiceTheTarget) {
  SearchRecord s;
  // Two equal resistors of twice the target give the target, so the decade comes from 2T: 500
  // gives 1000 and decade 1, 499.9 gives 999.8 and decade 0, and 99 gives 198 and decade 0.
  for (const auto& [target, decade] : {std::pair{500.0, 1}, {499.9, 0}, {99.0, 0}}) {
    PrepareSearch(s, target, Connection::Parallel);
    EXPECT_EQ(s.FirstDecade, decade) << target;
    EXPECT_EQ(s.SecondDecade, decade) << target;
    EXPECT_EQ(s.FirstIndex, 1);
    EXPECT_EQ(s.SecondIndex, 0);
  }
}

TEST(SearchDriver, RepeatingASearchRecordsTheSameRows) {
  for (const Connection mode : {Connection::Series, Connection::Parallel}) {
    testing::SearchRun s = Searched(12345.6, 1, mode);
    const std::vector<OhmPair> first = ListedPairs(s);
    const PreferredTables tables = testing::LoadedTables();
    const PreferredTable table =
        SeriesTable(tables, SeriesOfClass(ToleranceClass::PointOnePercent));
    // Running the other connection in between leaves its rows and cursors in the same record. The
    // repeat matches the first run only if a search sets up everything it reads and starts its
    // count afresh.
    RunSearch(s, s.Target, mode == Connection::Series ? Connection::Parallel : Connection::Series,
              table);
    RunSearch(s, s.Target, mode, table);
    EXPECT_EQ(ListedPairs(s), first);
  }
}

}  // namespace
}  // namespace ohmpair
