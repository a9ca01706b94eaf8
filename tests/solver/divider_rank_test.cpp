// Dividers ranked by the worst case against every pair ranked so.
#include "solver/divider_rank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace ohmpair {
namespace {

struct Banded {
  double Worst, Error, Total, R1, R2;
};

// Every pair the bounds allow, by its worst error over the band at the
// tolerance, then in the nominal order: |error|, the smaller R1 + R2, R1.
// A gain or R1 / R2 rises with R1 and falls with R2, written out here.
std::vector<Banded> EveryPairByWorstCase(const std::vector<double>& parts, double wanted,
                                         const DividerBounds& bounds, double tolerance,
                                         PairQuantity quantity = PairQuantity::DividerRatio) {
  const double lo = 1 - tolerance, hi = 1 + tolerance;
  const auto value = [quantity](double r1, double r2) {
    if (quantity == PairQuantity::Gain) return 1.0 + r1 / r2;
    return r1 / r2;
  };
  std::vector<Banded> all;
  for (const double r1 : parts) {
    for (const double r2 : parts) {
      if (!bounds.Total.Contains(r1 + r2)) continue;
      if (bounds.Bottom && !bounds.Bottom->Contains(r2)) continue;
      double actual = value(r1, r2), low = value(r1 * lo, r2 * hi), high = value(r1 * hi, r2 * lo);
      if (quantity == PairQuantity::DividerRatio) {
        const RatioSpread band = WorstCaseRatio(r1, r2, tolerance);
        actual = DividerRatio(r1, r2);
        low = band.Min;
        high = band.Max;
      }
      const double worst = std::max(std::fabs(wanted - low), std::fabs(wanted - high));
      all.push_back({worst, std::fabs(wanted - actual), r1 + r2, r1, r2});
    }
  }
  std::sort(all.begin(), all.end(), [](const Banded& a, const Banded& b) {
    return std::tie(a.Worst, a.Error, a.Total, a.R1) < std::tie(b.Worst, b.Error, b.Total, b.R1);
  });
  return all;
}

TEST(DividerRank, WorstCaseEqualsEveryPairRankedSo) {
  const std::vector<std::vector<double>> partLists = {
      {100, 150, 220, 330, 470, 680, 1000, 1500, 2200, 3300, 4700, 6800, 10000},
      {1000, 1200, 1500, 1800, 2200, 2700, 3300, 3900, 4700, 5600, 6800, 8200},
      {10, 4700, 4750, 10000, 99000},
  };
  DividerBounds bounded;
  bounded.Total = {2000, 9000};
  bounded.Bottom = OhmRange{1000, 4000};
  const DividerBounds open{{1, 1e9}, std::nullopt, std::nullopt};
  for (const auto& parts : partLists) {
    for (const DividerBounds& bounds : {open, bounded}) {
      for (const double tolerance : {0.0, 0.01, 0.05, 0.2}) {
        for (const double ratio : {0.001, 0.1, 0.25, 1.0 / 3, 0.5, 0.8, 0.999}) {
          const std::vector<Banded> all = EveryPairByWorstCase(parts, ratio, bounds, tolerance);
          for (const int best : {1, 5, 40, 100000}) {
            SCOPED_TRACE(testing::Message()
                         << parts.size() << " parts, tolerance " << tolerance << ", ratio " << ratio
                         << ", best " << best << (bounds.Bottom ? ", bounded" : ""));
            const Parsed<std::vector<DividerAnswer>> got = SolveDividerRanked(
                parts, RatioGoal(ratio).Value, bounds, best, tolerance, DividerRank::WorstCase);
            ASSERT_TRUE(got.Ok()) << got.Error;
            ASSERT_EQ(got.Value.size(), std::min<std::size_t>(best, all.size()));
            for (std::size_t i = 0; i < got.Value.size(); ++i) {
              ASSERT_EQ(got.Value[i].R1, all[i].R1) << "answer " << i;
              ASSERT_EQ(got.Value[i].R2, all[i].R2) << "answer " << i;
              EXPECT_EQ(DividerWorstError(got.Value[i], RatioGoal(ratio).Value), all[i].Worst);
            }
          }
        }
      }
    }
  }
}

// Gains and R1 / R2 by the worst error over their own band.
TEST(DividerRank, GainsAndRatiosByTheirWorstCase) {
  const std::vector<double> parts = {100,  150,  220,  330,  470,   680,   1000, 1500,
                                     2200, 3300, 4700, 6800, 10000, 22000, 47000};
  const DividerBounds open{{1, 1e9}, std::nullopt, std::nullopt};
  for (const PairQuantity quantity : {PairQuantity::Gain, PairQuantity::R1OverR2}) {
    for (const double tolerance : {0.0, 0.05, 0.2}) {
      for (const double wanted : {1.5, 2.0, 10.0, 47.0}) {
        const std::vector<Banded> all =
            EveryPairByWorstCase(parts, wanted, open, tolerance, quantity);
        for (const int best : {1, 7, 300}) {
          SCOPED_TRACE(testing::Message()
                       << "tolerance " << tolerance << ", wanted " << wanted << ", best " << best);
          const DividerGoal goal = QuantityGoal(quantity, wanted).Value;
          const Parsed<std::vector<DividerAnswer>> got =
              SolveDividerRanked(parts, goal, open, best, tolerance, DividerRank::WorstCase);
          ASSERT_TRUE(got.Ok()) << got.Error;
          ASSERT_EQ(got.Value.size(), std::min<std::size_t>(best, all.size()));
          for (std::size_t i = 0; i < got.Value.size(); ++i) {
            ASSERT_EQ(got.Value[i].R1, all[i].R1) << "answer " << i;
            ASSERT_EQ(got.Value[i].R2, all[i].R2) << "answer " << i;
          }
        }
      }
    }
  }
}

// The nominal ranking is SolveDivider's, and both refuse alike.
TEST(DividerRank, NominalIsTheSolversAndRefusalsAreItsToo) {
  const std::vector<double> parts = {1000, 2200, 4700, 10000};
  const DividerGoal goal = RatioGoal(0.3).Value;
  const auto nominal = SolveDividerRanked(parts, goal, {}, 5, 0.01, DividerRank::Nominal);
  const auto plain = SolveDivider(parts, goal, {}, 5, 0.01);
  ASSERT_EQ(nominal.Value.size(), plain.Value.size());
  for (std::size_t i = 0; i < plain.Value.size(); ++i) {
    EXPECT_EQ(nominal.Value[i].R1, plain.Value[i].R1);
    EXPECT_EQ(nominal.Value[i].R2, plain.Value[i].R2);
  }
  EXPECT_EQ(SolveDividerRanked(parts, goal, {}, 5, 1.5, DividerRank::WorstCase).Error,
            SolveDivider(parts, goal, {}, 5, 1.5).Error);
  EXPECT_EQ(SolveDividerRanked(parts, goal, {}, 0, 0.01, DividerRank::WorstCase).Error,
            SolveDivider(parts, goal, {}, 0, 0.01).Error);
}

}  // namespace
}  // namespace ohmpair
