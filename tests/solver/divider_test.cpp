// The divider solver against trying every pair, its ties and bounds, worst cases, refusals.
#include "solver/divider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "values/parts.h"

namespace ohmpair {
namespace {

// Every pair the bounds allow, in the documented order: the reference the
// fast search must equal exactly.
std::vector<DividerPair> TryEveryPair(const std::vector<double>& parts, double ratio,
                                      const DividerBounds& bounds, int best,
                                      const std::vector<uint32_t>& quantities = {}) {
  struct Scored {
    double error, total;
    DividerPair pair;
  };
  std::vector<Scored> all;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    for (std::size_t j = 0; j < parts.size(); ++j) {
      const double r1 = parts[i], r2 = parts[j];
      if (i == j && !quantities.empty() && quantities[i] < 2) continue;
      if (!bounds.Total.Contains(r1 + r2)) continue;
      if (bounds.Bottom && !bounds.Bottom->Contains(r2)) continue;
      const double actual = r2 / (r1 + r2);
      all.push_back({std::fabs(ratio - actual), r1 + r2, {r1, r2, actual}});
    }
  }
  std::sort(all.begin(), all.end(), [](const Scored& a, const Scored& b) {
    if (a.error != b.error) return a.error < b.error;
    if (a.total != b.total) return a.total < b.total;
    return a.pair.R1 < b.pair.R1;
  });
  std::vector<DividerPair> pairs;
  for (std::size_t i = 0; i < all.size() && i < static_cast<std::size_t>(best); ++i) {
    pairs.push_back(all[i].pair);
  }
  return pairs;
}

std::vector<double> Parts(SeriesUnion series, OhmRange range) {
  const Parsed<std::vector<double>> parts = SeriesParts(series, range, {});
  EXPECT_TRUE(parts.Ok()) << parts.Error;
  return parts.Value;
}

std::string PairsText(const std::vector<DividerPair>& pairs) {
  std::string text;
  for (const DividerPair& p : pairs) {
    text += std::to_string(p.R1) + "/" + std::to_string(p.R2) + " ";
  }
  return text;
}

TEST(BestDividerPairs, EqualTryingEveryPair) {
  const std::vector<double> e12 = Parts({SeriesName::E12}, kDefaultPartRange);
  const std::vector<double> e96 = Parts({SeriesName::E96}, {100, 1e6});
  const std::vector<double> e3 = Parts({SeriesName::E3}, kDefaultPartRange);
  // Round values that make many pairs tie exactly.
  const std::vector<double> round = {1000, 2000, 3000, 4000, 5000, 6000, 8000, 10000, 12000, 20000};
  const DividerBounds wide{};
  const DividerBounds narrow{{10e3, 20e3}, std::nullopt};
  const DividerBounds bottom{kDefaultDividerTotal, OhmRange{10e3, 10e3}};
  const DividerBounds bottomRange{{1, 1e9}, OhmRange{4.7e3, 47e3}};
  const DividerBounds bottomOpen{kDefaultDividerTotal, OhmRange{4.7e3, kAnyOhms.Max}};
  struct Case {
    const std::vector<double>* parts;
    double ratio;
    DividerBounds bounds;
    int best;
  };
  const Case cases[] = {
      {&e12, 0.5, wide, 10},          {&e12, 1.0 / 3, wide, 10},
      {&e12, 0.1, wide, 10},          {&e12, 0.01, wide, 25},
      {&e12, 0.999, wide, 10},        {&e12, 0.8 / 3.3, narrow, 10},
      {&e12, 0.6 / 5.0, bottom, 10},  {&e96, 0.8 / 3.3, wide, 10},
      {&e96, 1.25 / 24.0, wide, 10},  {&e96, 0.5 / 0.9, wide, 40},
      {&e96, 1.25 / 1.8, bottom, 10}, {&e96, 0.123456, bottomRange, 10},
      {&e96, 0.6 / 12.0, narrow, 1},  {&e96, 0.3, bottomOpen, 10},
      {&e3, 0.3, wide, 100000},       {&e3, 0.5, wide, 10},
      {&round, 0.5, wide, 12},        {&round, 0.25, wide, 30},
      {&round, 0.4, narrow, 100000},
  };
  for (const Case& c : cases) {
    const std::vector<DividerPair> fast = BestDividerPairs(*c.parts, c.ratio, c.bounds, c.best);
    const std::vector<DividerPair> every = TryEveryPair(*c.parts, c.ratio, c.bounds, c.best);
    ASSERT_FALSE(every.empty()) << c.ratio;
    ASSERT_EQ(fast.size(), every.size()) << c.ratio;
    for (std::size_t i = 0; i < fast.size(); ++i) {
      ASSERT_EQ(fast[i].R1, every[i].R1) << "ratio " << c.ratio << ", answer " << i;
      ASSERT_EQ(fast[i].R2, every[i].R2) << "ratio " << c.ratio << ", answer " << i;
      ASSERT_EQ(fast[i].Ratio, every[i].Ratio) << "ratio " << c.ratio << ", answer " << i;
    }
  }
}

TEST(BestDividerPairs, TiesGoToTheSmallerTotalThenTheSmallerTop) {
  // 1k:1k and 3k:3k hit 0.5 exactly (totals 2k, 6k); 1k:3k (0.75) and
  // 3k:1k (0.25) both miss by exactly 0.25 with the same 4k total, so the
  // smaller R1 comes first.
  const std::vector<double> parts = {1000, 3000};
  EXPECT_EQ(
      PairsText(BestDividerPairs(parts, 0.5, {}, 4)),
      PairsText({{1000, 1000, 0.5}, {3000, 3000, 0.5}, {1000, 3000, 0.75}, {3000, 1000, 0.25}}));
  // With room for three, 1k:3k, met after 3k:1k, must still take the
  // third place from it.
  EXPECT_EQ(PairsText(BestDividerPairs(parts, 0.5, {}, 3)),
            PairsText({{1000, 1000, 0.5}, {3000, 3000, 0.5}, {1000, 3000, 0.75}}));
  EXPECT_EQ(PairsText(BestDividerPairs(parts, 0.5, {}, 1)), PairsText({{1000, 1000, 0.5}}));

  // For 0.25: 8k:3k = 3/11 misses by 1/44, 7k:2k = 2/9 by 1/36, then 7k:3k
  // (0.3) and 8k:2k (0.2) both by 0.05 with a 10k total. The third place
  // goes to 7k:3k, though 8k:2k is met first and holds it when 7k:3k comes.
  EXPECT_EQ(PairsText(BestDividerPairs(std::vector<double>{2000, 3000, 7000, 8000}, 0.25, {}, 3)),
            PairsText({{8000, 3000, 0}, {7000, 2000, 0}, {7000, 3000, 0}}));
}

TEST(BestDividerPairs, BoundsAreInclusiveAndExcludedPairsNeverShow) {
  const std::vector<double> parts = {500, 1000, 1500, 5e5, 1e6, 2.2e6};
  // 500 + 500 is exactly the lower bound and 500k + 500k the upper; 1M is
  // too big for any partner.
  const std::vector<DividerPair> pairs = BestDividerPairs(parts, 0.5, {}, 100);
  EXPECT_EQ(pairs.size(), 16U);
  EXPECT_EQ(PairsText({pairs[0], pairs[3]}), PairsText({{500, 500, 0.5}, {5e5, 5e5, 0.5}}));
  for (const DividerPair& p : pairs) {
    EXPECT_TRUE(p.R1 + p.R2 >= 1e3 && p.R1 + p.R2 <= 1e6) << p.R1 << " " << p.R2;
  }
  // No pair at all is an empty answer, not an error.
  const Parsed<std::vector<DividerAnswer>> none =
      SolveDivider({{1e6, 2.2e6}}, RatioGoal(0.5).Value, {}, 10, 0.01);
  EXPECT_TRUE(none.Ok());
  EXPECT_TRUE(none.Value.empty());
  EXPECT_TRUE(BestDividerPairs(parts, 0.5, {{1e3, 1e6}, OhmRange{600, 900}}, 10).empty());
}

TEST(WorstCase, HandWorkedRatiosAndVoltages) {
  // 2k over 1k at 10 %: lowest with R2 = 900, R1 = 2200:
  //   900 / (2200 + 900) = 9/31; highest with R2 = 1100, R1 = 1800:
  //   1100 / (1800 + 1100) = 11/29.
  const RatioSpread spread = WorstCaseRatio(2000, 1000, 0.1);
  EXPECT_DOUBLE_EQ(spread.Min, 9.0 / 31.0);
  EXPECT_DOUBLE_EQ(spread.Max, 11.0 / 29.0);

  // A 1.25 V reference for 5 V: 3k over 1k is exact (1.25 x (1 + 3) = 5).
  // At 1 %: lowest ratio 990 / (3030 + 990) = 33/134, highest
  // 1010 / (2970 + 1010) = 101/398; so Vout spans 1.25 x 398/101 =
  // 4.92574... V to 1.25 x 134/33 = 5.07575... V.
  const Parsed<DividerGoal> goal = RegulatorGoal(5.0, 1.25);
  ASSERT_TRUE(goal.Ok()) << goal.Error;
  const Parsed<std::vector<DividerAnswer>> solved =
      SolveDivider({{1000, 3000}}, goal.Value, {}, 1, 0.01);
  ASSERT_TRUE(solved.Ok()) << solved.Error;
  ASSERT_EQ(solved.Value.size(), 1U);
  const DividerAnswer& a = solved.Value[0];
  EXPECT_EQ(a.R1, 3000);
  EXPECT_EQ(a.R2, 1000);
  EXPECT_EQ(a.Ratio, 0.25);
  EXPECT_EQ(a.Error, 0.0);
  EXPECT_DOUBLE_EQ(a.MinRatio, 33.0 / 134.0);
  EXPECT_DOUBLE_EQ(a.MaxRatio, 101.0 / 398.0);
  ASSERT_TRUE(a.Vout.has_value());
  EXPECT_EQ(a.Vout->Wanted, 5.0);
  EXPECT_EQ(a.Vout->Actual, 5.0);
  EXPECT_NEAR(a.Vout->Min, 4.925742574257426, 1e-12);
  EXPECT_NEAR(a.Vout->Max, 5.075757575757576, 1e-12);
}

TEST(SolveDivider, RegulatorAnswersCarryConsistentFigures) {
  // 3.3 V from 0.8 V over E96: each answer's figures agree with its pair.
  const std::vector<double> e96 = Parts({SeriesName::E96}, kDefaultPartRange);
  const Parsed<std::vector<DividerAnswer>> solved =
      SolveDivider(e96, RegulatorGoal(3.3, 0.8).Value, {}, 10, 0.01);
  ASSERT_TRUE(solved.Ok()) << solved.Error;
  ASSERT_EQ(solved.Value.size(), 10U);
  const double wanted = 0.8 / 3.3;
  for (const DividerAnswer& a : solved.Value) {
    EXPECT_EQ(a.Error, wanted - a.R2 / (a.R1 + a.R2));
    EXPECT_DOUBLE_EQ(a.ErrorPercent, a.Error * 100 / wanted);
    EXPECT_LT(a.MinRatio, a.Ratio);
    EXPECT_GT(a.MaxRatio, a.Ratio);
    ASSERT_TRUE(a.Vout.has_value());
    EXPECT_NEAR(a.Vout->Actual, 0.8 / a.Ratio, 1e-12);
    EXPECT_TRUE(a.Vout->Min < a.Vout->Actual && a.Vout->Actual < a.Vout->Max);
  }
  // Plain ratios carry no voltages.
  EXPECT_FALSE(SolveDivider(e96, RatioGoal(0.5).Value, {}, 1, 0).Value[0].Vout.has_value());
}

TEST(SolveDivider, RefusesWhatCannotBeSolved) {
  const std::vector<double> parts = {1000, 2000};
  const DividerGoal half = RatioGoal(0.5).Value;
  const std::pair<Parsed<std::vector<DividerAnswer>>, const char*> cases[] = {
      {SolveDivider(parts, half, {}, 0, 0.01), "the number of answers must be at least 1"},
      {SolveDivider(parts, half, {}, 10, 1.0), "the tolerance must be at least 0 and below 100 %"},
      {SolveDivider(parts, half, {}, 10, -0.1), "the tolerance must be at least 0 and below 100 %"},
      {SolveDivider(parts, half, {{2e3, 1e3}, std::nullopt}, 10, 0),
       "the R1 + R2 range is empty (its lower end is above its upper end)"},
      {SolveDivider(parts, half, {kDefaultDividerTotal, OhmRange{0, 1e3}}, 10, 0),
       "the R2 range must have a positive lower end"},
      {SolveDivider({{2000, 1000}}, half, {}, 10, 0),
       "the part list must be ascending, positive and hold each value once"},
      {SolveDivider({{1000, 1000}}, half, {}, 10, 0),
       "the part list must be ascending, positive and hold each value once"},
      {SolveDivider({{-1, 1000}}, half, {}, 10, 0),
       "the part list must be ascending, positive and hold each value once"},
      {SolveDivider({{1e300, 1.7e308}}, half, {kAnyOhms, std::nullopt}, 10, 0),
       "a part value must lie within 0.001 to 1000000000000 ohms"},
      {SolveDivider(parts, {1.0, std::nullopt}, {}, 10, 0),
       "the ratio must lie between 0 and 1 (the output over the input)"},
  };
  for (const auto& [solved, error] : cases) EXPECT_EQ(solved.Error, error);

  EXPECT_EQ(RatioGoal(0).Error, "the ratio must lie between 0 and 1 (the output over the input)");
  EXPECT_EQ(RegulatorGoal(0.8, 3.3).Error,
            "the output voltage (0.8 V) must be above the reference (3.3 V)");
  EXPECT_EQ(RegulatorGoal(1.2, 1.2).Error,
            "the output voltage (1.2 V) must be above the reference (1.2 V)");
  EXPECT_EQ(RegulatorGoal(3.3, 0).Error, "the reference voltage must be above 0 V");
  // Each voltage is blamed for its own fault; a ratio that underflows to 0
  // was let through to a listing with no pair.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::pair<Parsed<DividerGoal>, const char*> goals[] = {
      {RegulatorGoal(inf, 0.8), "the output voltage (inf V) must be finite"},
      {RegulatorGoal(nan, 0.8), "the output voltage (nan V) must be finite"},
      {RegulatorGoal(3.3, inf), "the reference voltage (inf V) must be finite"},
      {RegulatorGoal(3.3, nan), "the reference voltage must be above 0 V"},
      {RegulatorGoal(1e200, 1e-200),
       "the output voltage (1e+200 V) is too far above the reference (1e-200 V) for a ratio"},
      {RegulatorGoal(1e300, 1e-10),
       "the output voltage (1e+300 V) is too far above the reference (1e-10 V) for a ratio"},
  };
  for (const auto& [goal, error] : goals) EXPECT_EQ(goal.Error, error);
  EXPECT_EQ(RegulatorGoal(1e100, 1e-100).Value.Ratio, 1e-200);
  EXPECT_EQ(RegulatorGoal(3.3, 0.8).Value.Ratio, 0.8 / 3.3);
}

// A part there is one of is never both R1 and R2, and the pairs behind
// the one passed over still come, exactly as trying every allowed pair.
TEST(BestDividerPairs, APartThereIsOneOfIsNotUsedTwice) {
  const std::vector<double> round = {1000, 2000, 3000, 4000, 5000, 6000, 8000, 10000, 12000, 20000};
  const DividerBounds wide{};
  for (const uint32_t each : {1u, 2u}) {
    std::vector<uint32_t> quantities(round.size(), each);
    quantities[3] = kUnlimited;  // 4000 over 4000 stays
    for (const double ratio : {0.5, 0.25, 0.4, 0.55}) {
      for (const int best : {1, 3, 12, 1000}) {
        const std::vector<DividerPair> fast =
            BestDividerPairs(round, ratio, wide, best, quantities);
        const std::vector<DividerPair> every = TryEveryPair(round, ratio, wide, best, quantities);
        EXPECT_EQ(PairsText(fast), PairsText(every)) << each << " each, ratio " << ratio;
      }
    }
  }
  // The fixture where it shows: half is 1k over 1k, unless there is one 1k.
  const std::vector<double> drawer = {1000, 2200};
  EXPECT_EQ(PairsText(BestDividerPairs(drawer, 0.5, {{1, 1e6}, {}}, 1)),
            PairsText({{1000, 1000, 0.5}}));
  const std::vector<uint32_t> one = {1, kUnlimited};
  EXPECT_EQ(BestDividerPairs(drawer, 0.5, {{1, 1e6}, {}}, 1, one)[0].R1, 2200);
}

// Each part at the end of its own tolerance: 10k at 1 % over 10k at 5 %.
TEST(SolveDivider, TakesEachPartsOwnTolerance) {
  const std::vector<double> parts = {10000};
  const std::vector<double> tolerances = {0.01};
  const Parsed<std::vector<DividerAnswer>> one =
      SolveDivider(parts, RatioGoal(0.5).Value, {}, 1, 0.0, {tolerances, {}});
  ASSERT_TRUE(one.Ok()) << one.Error;
  EXPECT_DOUBLE_EQ(one.Value[0].MinRatio, 9900.0 / 20000);
  EXPECT_DOUBLE_EQ(one.Value[0].MaxRatio, 10100.0 / 20000);
  const RatioSpread mixed = WorstCaseRatio(10000, 10000, 0.01, 0.05);
  EXPECT_DOUBLE_EQ(mixed.Min, 9500.0 / (10100 + 9500));
  EXPECT_DOUBLE_EQ(mixed.Max, 10500.0 / (9900 + 10500));
  const std::vector<double> wrong = {0.01, 0.02};
  EXPECT_FALSE(SolveDivider(parts, RatioGoal(0.5).Value, {}, 1, 0.0, {wrong, {}}).Ok());
  const std::vector<double> tooWide = {1.5};
  EXPECT_FALSE(SolveDivider(parts, RatioGoal(0.5).Value, {}, 1, 0.0, {tooWide, {}}).Ok());
}

}  // namespace
}  // namespace ohmpair
