// The public library's own logic: a caller's own values, and the bound that keeps their pairs.
// Here so that the sanitizer build (which has no Python module) runs it too; the bound keeps a
// caller's pairs within the match table.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ohmpair/ohmpair.h"

namespace {

// Checks how a caller's own list of values becomes a series, and that pairs can be searched over
// it. RefusalOf turns the outcome of a call into text, the refusal's message or "accepted", and
// Mantissas builds dense lists in steps of 0.01 that sit just at or just over the limit of 125
// values.
std::string RefusalOf(const std::vector<double>& values) {
  try {
    ohmpair::series(values);
  } catch (const std::invalid_argument& error) {
    return error.what();
  }
  return "accepted";
}

// `to` is left out: Mantissas(500, 625) is 5.00 to 6.24, 125 values.
std::vector<double> Mantissas(int from, int to) {
  std::vector<double> values;
  for (int m = from; m < to; ++m) values.push_back(m / 100.0);
  return values;
}

TEST(OwnSeries, EachValueOnceInOneDecade) {
  // 47, 4700 and 0.047 all fold to 4.7, 2.2 and 220 to 2.2, and 0.1 and 10 to 1.0.
  EXPECT_EQ(ohmpair::series({47, 2.2, 4700, 0.1, 10, 220, 0.047}),
            (std::vector<double>{1.0, 2.2, 4.7}));
  EXPECT_EQ(ohmpair::series({9.53, 1e6}), (std::vector<double>{1.0, 9.53}));
  for (const std::string& name : ohmpair::series_names()) {
    const std::vector<double> values = ohmpair::series(name);
    EXPECT_EQ(ohmpair::series(values), values) << name;
  }
}

TEST(OwnSeries, RefusesWhatNoSearchTableHolds) {
  EXPECT_EQ(RefusalOf({}), "a series needs at least one value");
  // The 1.0 in front is a good value, so the refusal comes from the bad one.
  for (const double bad : {4.753, 0.0, -4.7, 1e-300, 1e300, 999.6}) {
    EXPECT_NE(RefusalOf({1.0, bad}).find(" is not a positive resistance"), std::string::npos)
        << bad;
  }
  EXPECT_EQ(RefusalOf(Mantissas(500, 625)), "accepted");
  EXPECT_EQ(RefusalOf(Mantissas(500, 626)),
            "series has 126 values from 5 up to twice that; at most 125 fit");
  // Around the decade: 9.xx and 1.xx lie within a factor of two.
  std::vector<double> wrapped = Mantissas(900, 1000);
  // 100 values from 9.00 to 9.99 and 26 from 1.00 to 1.25 make 126; read as 10.0 to 12.5, the
  // latter lie below 18.
  for (const double v : Mantissas(100, 126)) wrapped.push_back(v);
  EXPECT_EQ(RefusalOf(wrapped), "series has 126 values from 9 up to twice that; at most 125 fit");
}

TEST(OwnSeries, DensestAcceptedListFitsEveryTarget) {
  for (const auto& values : {Mantissas(500, 625), Mantissas(100, 225), Mantissas(875, 1000)}) {
    // Steps by a factor, so that low and high targets are tried equally densely.
    for (double target = ohmpair::lowest_target; target <= ohmpair::highest_target;
         target *= 1.003) {
      for (const bool parallel : {false, true}) {
        EXPECT_NO_THROW(ohmpair::pairs(target, values, parallel)) << target << " " << parallel;
      }
    }
  }
}

TEST(Pairs, NamedSeriesAndItsValuesListAlike) {
  for (const std::string& name : ohmpair::series_names()) {
    const std::vector<double> values = ohmpair::series(name);
    for (const double target : {99.0, 1000.0, 4700.0, 33333.3, 2000000.0}) {
      for (const bool parallel : {false, true}) {
        const auto named = ohmpair::pairs(target, name, parallel, false);
        const auto own = ohmpair::pairs(target, values, parallel, false);
        ASSERT_EQ(named.size(), own.size());
        for (std::size_t r = 0; r < named.size(); ++r) {
          // Compared exactly: both ways must do the same arithmetic on the same parts.
          EXPECT_EQ(named[r].total_ohms, own[r].total_ohms);
          EXPECT_EQ(named[r].error_percent, own[r].error_percent);
        }
      }
    }
  }
}

}  // namespace
