// Both searches swept over targets of every decade: row counts and bracketing partners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "support/engine_fixture.h"

namespace ohmpair {
namespace {

// Targets across every decade: every whole ohm up to 20,000, then steps of
// about 0.05 %, and a handful of awkward fractional ones.
std::vector<double> SweepTargets() {
  std::vector<double> targets;
  for (int t = 99; t <= 20000; ++t) targets.push_back(t);
  // The factor is applied to the unrounded t and the floor touches just the pushed value, so the
  // steps run 20,000, 20,010, 20,020 and so on. Repeated multiplication need not land on the upper
  // limit, which is why 2,000,000 is listed by hand below.
  for (double t = 20000; t <= 2000000; t *= 1.0005) targets.push_back(std::floor(t));
  // Values a hair under 1,000 and 100,000 test the choice of decade right at a power of ten.
  for (double t : {99.0001, 100.05, 100.5, 150.5, 999.95, 1000.5, 4699.99, 999995.0, 1999999.9,
                   999.9999999999999, 99999.99999999999, 2000000.0}) {
    targets.push_back(t);
  }
  return targets;
}

struct Variant {
  int16_t toleranceClass;
  Connection mode;
  int low, high;  // rows recorded for every accepted target
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// of a failing case.
void PrintTo(const Variant &v, std::ostream *os) {
  *os << "class " << v.toleranceClass << (v.mode == Connection::Series ? " series" : " parallel");
}

class SearchSweep : public ::testing::TestWithParam<Variant> {};

TEST_P(SearchSweep, RowCountsStayInRangeAndEveryPairBracketsItsIdealPartner) {
  const Variant v = GetParam();
  const PreferredTables tables = testing::LoadedTables();
  const PreferredTable table =
      SeriesTable(tables, SeriesOfClass(ToleranceClassNumbered(v.toleranceClass).value()));
  // One record serves the whole sweep, so a search also has to cope with what the previous target
  // left in it.
  SearchRecord s;
  // Table entries count from 1, so slot 0 is kept out of the set of valid mantissas.
  const std::set<int16_t> mantissas(table.begin() + 1, table.end());
  int failures = 0;
  for (const double target : SweepTargets()) {
    RunSearch(s, target, v.mode, table);
    if (s.MatchCount < v.low || s.MatchCount > v.high) {
      ADD_FAILURE() << target << ": " << s.MatchCount << " rows";
      // ADD_FAILURE lets the sweep go on, and the sixth bad count ends it; a failing ASSERT below
      // ends it at once.
      if (++failures > 5) return;
    }
    for (int r = 1; r <= s.MatchCount; ++r) {
      const MatchRow &row = s.Matches[static_cast<std::size_t>(r)];
      // A zero second mantissa marks a single resistor and is excused in series mode alone; a
      // parallel row needs two values from the table.
      const bool single = v.mode == Connection::Series && row.SecondMantissa == 0;
      ASSERT_TRUE(mantissas.count(row.FirstMantissa)) << target << " row " << r;
      ASSERT_TRUE(single || mantissas.count(row.SecondMantissa)) << target << " row " << r;
      if (single) {
        ASSERT_EQ(r, 1) << target;
        const double v0 = PreferredOhms(row.FirstMantissa, row.FirstDecade);
        ASSERT_TRUE(v0 >= target && v0 - target < 10.0) << target;
      }
    }
    // Series: each R1 below the target has an upper partner at or above
    // T - R1 and a lower one below it, adjacent on the ladder.
    if (v.mode == Connection::Series) {
      // A single value, when present, takes row 1 and shifts the pairs to start at row 2.
      const int first = s.Matches[1].SecondMantissa == 0 ? 2 : 1;
      for (int r = first; r + 1 <= s.MatchCount; r += 2) {
        const MatchRow &up = s.Matches[static_cast<std::size_t>(r)];
        const MatchRow &down = s.Matches[static_cast<std::size_t>(r + 1)];
        const double r1 = PreferredOhms(up.FirstMantissa, up.FirstDecade);
        // With a target of 1,000 and an R1 of 953 the partner is 47, and the two rows of the 1%
        // table hold 48.7 and 46.4. For a partner below 1 ohm just the order of the two rows is
        // checked.
        const double partner = target - r1;
        const double upper = PreferredOhms(up.SecondMantissa, up.SecondDecade);
        const double lower = PreferredOhms(down.SecondMantissa, down.SecondDecade);
        ASSERT_LT(r1, target);
        ASSERT_LT(lower, upper) << target;
        if (partner >= 1.0) {
          ASSERT_GE(upper, partner) << target << " R1 " << r1;
          ASSERT_LT(lower, partner) << target << " R1 " << r1;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllTablesBothModes, SearchSweep,
                         ::testing::Values(Variant{1, Connection::Series, 60, 63},
                                           Variant{2, Connection::Series, 30, 35},
                                           Variant{3, Connection::Series, 10, 12},
                                           Variant{1, Connection::Parallel, 59, 63},
                                           Variant{2, Connection::Parallel, 31, 33},
                                           Variant{3, Connection::Parallel, 9, 11}));

}  // namespace
}  // namespace ohmpair
