// Dividers ranked by the worst case against every pair ranked so.
#include "solver/divider_rank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "values/parts.h"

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

// Every figure of each answer to the bit, and its arms.
std::string Rows(const std::vector<DividerAnswer>& answers) {
  std::string text;
  char line[512];
  for (const DividerAnswer& a : answers) {
    std::snprintf(line, sizeof line, "%a %a %a %a %a %a %a %a %a ", a.R1, a.R2, a.Ratio, a.Error,
                  a.ErrorPercent, a.MinRatio, a.MaxRatio, a.Vout ? a.Vout->Min : 0.0,
                  a.Vout ? a.Vout->Max : 0.0);
    text += line + NetworkText(a.R1Network) + " / " + NetworkText(a.R2Network) + "\n";
  }
  return text;
}

// Every answer the nominal search lists (asked for far more than there
// are), by the worst case, stably: the documented order taken to its end.
std::vector<DividerAnswer> ByWorstCase(std::vector<DividerAnswer> all, const DividerGoal& goal) {
  std::stable_sort(all.begin(), all.end(), [&goal](const auto& a, const auto& b) {
    return DividerWorstError(a, goal) < DividerWorstError(b, goal);
  });
  return all;
}

// One tolerance for every part makes the worst case a function of the
// value, which the ranking searches about the value whose band lies evenly
// about the goal; tolerances that differ keep the search about the goal.
// Both against every answer ranked so, for every goal kind, two parts and
// arms of three and four, one answer per value or every scale, and a
// stock that limits the parts.
TEST(DividerRank, EveryGoalKindAndStockEqualsEveryAnswerRankedSo) {
  const std::vector<double> parts = {10,  15,  22,   33,   47,   68,   100,  150,  220,  330,
                                     470, 680, 1000, 1500, 2200, 3300, 4700, 6800, 10000};
  const std::vector<double> few = {10, 15, 22, 33, 47, 68, 100, 150};
  const std::vector<DividerGoal> goals = {
      RatioGoal(1.0 / 3).Value,
      RatioGoal(0.5471).Value,
      RegulatorGoal(3.3, 0.8, 0.79, 0.81).Value,
      QuantityGoal(PairQuantity::Gain, 7.5).Value,
      QuantityGoal(PairQuantity::InvertingGain, 2.2).Value,
      QuantityGoal(PairQuantity::R1OverR2, 0.37).Value,
  };
  struct Stocked {
    const char* name;
    double tolerance;
    std::vector<double> tolerances;  // beside the parts, or empty
    bool limited;                    // one of every third part, two of the rest
  };
  const auto beside = [](const std::vector<double>& list, double odd, double even) {
    std::vector<double> t;
    for (std::size_t i = 0; i < list.size(); ++i) t.push_back(i % 2 ? odd : even);
    return t;
  };
  const DividerBounds open{{1, 1e9}, std::nullopt, std::nullopt};
  for (const int resistors : {2, 3, 4}) {
    const std::vector<double>& list = resistors == 2 ? parts : few;
    const DividerArms arms(list, resistors);
    const std::vector<Stocked> stocks = {
        {"1 %", 0.01, {}, false},
        {"exact", 0.0, {}, false},
        {"20 %, limited", 0.2, {}, true},
        {"2 % each", 0.0, beside(list, 0.02, 0.02), false},
        {"1 % and 5 %", 0.0, beside(list, 0.01, 0.05), false},
        {"1 % and 5 %, limited", 0.0, beside(list, 0.05, 0.01), true},
    };
    for (const Stocked& stocked : stocks) {
      std::vector<uint32_t> quantities;
      for (std::size_t i = 0; stocked.limited && i < list.size(); ++i) {
        quantities.push_back(i % 3 == 0 ? 1 : 2);
      }
      const DividerStock stock{stocked.tolerances, quantities};
      for (const DividerGoal& goal : goals) {
        for (const std::optional<double> impedance : {std::optional<double>{}, {150.0}}) {
          constexpr int kEvery = 1 << 18;
          const std::vector<DividerAnswer> every = ByWorstCase(
              resistors == 2
                  ? SolveDivider(list, goal, open, kEvery, stocked.tolerance, stock, impedance)
                        .Value
                  : SolveNetworkDivider(arms, goal, open, kEvery, stocked.tolerance, stock,
                                        impedance)
                        .Value,
              goal);
          for (const int best : {1, 4, 25}) {
            SCOPED_TRACE(testing::Message()
                         << resistors << " parts, " << stocked.name << ", goal " << goal.Ratio
                         << (impedance ? ", one per value" : "") << ", best " << best);
            const Parsed<std::vector<DividerAnswer>> got =
                resistors == 2 ? SolveDividerRanked(list, goal, open, best, stocked.tolerance,
                                                    DividerRank::WorstCase, stock, impedance)
                               : SolveDividerRanked(arms, goal, open, best, stocked.tolerance,
                                                    DividerRank::WorstCase, stock, impedance);
            ASSERT_TRUE(got.Ok()) << got.Error;
            const std::size_t count = std::min(every.size(), static_cast<std::size_t>(best));
            EXPECT_EQ(Rows(got.Value), Rows({every.begin(), every.begin() + count}));
          }
        }
      }
    }
  }
}

// 14.3 / (5.5 || 3.3) and 14.3 / (33 || 2.2) are one value and one total
// but for the rounding of parts not exact in binary: an ulp apart, both
// below the goal and above the value the search asks about, where the
// band lies evenly about the goal. Of the two, one answer per value keeps
// the one nearer the goal, as the search about the goal would.
TEST(DividerRank, OnePerValueChoosesAsForTheGoal) {
  const std::vector<double> parts = {2.2, 3.3, 5.5, 14.3, 33};
  const DividerArms arms(parts, 3);
  const DividerBounds open{{1, 1e9}, std::nullopt, std::nullopt};
  const DividerGoal goal = RatioGoal(0.1262).Value;
  const double tolerance = 0.05;
  const std::vector<DividerAnswer> every =
      ByWorstCase(SolveNetworkDivider(arms, goal, open, 1000, tolerance, {}, 100.0).Value, goal);
  const Parsed<std::vector<DividerAnswer>> got =
      SolveDividerRanked(arms, goal, open, 1000, tolerance, DividerRank::WorstCase, {}, 100.0);
  ASSERT_TRUE(got.Ok()) << got.Error;
  EXPECT_EQ(Rows(got.Value), Rows(every));
  EXPECT_NE(Rows(got.Value).find("33 || 2.2"), std::string::npos);
}

// Exact at tolerance 0, the worst case is the error and the ranking the
// nominal one. Here one answer per value comes short of the count asked:
// 1540000 + 1.1 over 18700 is 82.353 but for an ulp, and the networks
// 1540000 + (R || 1.1) of every large R chain values within 1e-12 of one
// another into its group, so 14 asked give one. A short list is not taken
// for all there is until twice as many give no more.
TEST(DividerRank, AShortListIsNotAllThereIs) {
  const std::vector<double> parts =
      SeriesParts({SeriesName::E12, SeriesName::E48}, kDefaultPartRange, {}).Value;
  const DividerArms arms(parts, 4);
  DividerBounds bounds;
  bounds.Total = {33e3, 2e6};
  const DividerGoal goal = QuantityGoal(PairQuantity::InvertingGain, 82.353).Value;
  ASSERT_LT(SolveNetworkDivider(arms, goal, bounds, 14, 0.0, {}, 220e3).Value.size(), 14u);
  std::vector<DividerAnswer> nominal =
      SolveNetworkDivider(arms, goal, bounds, 1000, 0.0, {}, 220e3).Value;
  nominal.resize(3);
  const Parsed<std::vector<DividerAnswer>> got =
      SolveDividerRanked(arms, goal, bounds, 3, 0.0, DividerRank::WorstCase, {}, 220e3);
  ASSERT_TRUE(got.Ok()) << got.Error;
  EXPECT_EQ(Rows(got.Value), Rows(nominal));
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
