// Tests of the K-best keeper: what it keeps of the networks offered, and in what order.
#include "solver/best_networks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace ohmpair {
namespace {

using S = NetworkShape;

const std::vector<double> kParts = {100, 200, 300, 500, 1000, 2000};

struct Offered {
  NetworkShape Shape;
  PartSlots Slots;
};

// The total as a search would work it out, in the slots' own order.
double TotalOf(const Offered& o) {
  Network net{o.Shape, {}};
  for (int i = 0; i < ResistorCount(o.Shape); ++i) net.Values[i] = kParts[o.Slots[i]];
  return NetworkTotal(net);
}

std::vector<std::string> Texts(const std::vector<NetworkAnswer>& answers) {
  std::vector<std::string> texts;
  for (const NetworkAnswer& a : answers) texts.push_back(NetworkText(a.Net));
  return texts;
}

TEST(BestNetworks, KeepsTheClosestInRankOrder) {
  struct Case {
    const char* What;
    double Target;
    std::size_t Capacity;
    std::vector<Offered> Offers;
    std::vector<std::string> Expected;
  };
  // More ties at the bound than the keeper sorts in place, all but one a
  // repeat of one network.
  std::vector<Offered> ties(60, {S::One, {4}});
  ties.push_back({S::Parallel2, {5, 5}});
  const std::vector<Case> cases = {
      {"a repeat among many ties at the bound is one answer",
       1000,
       2,
       ties,
       {"1000", "2000 || 2000"}},
      {"the closest, whatever order they came in; ties by count, then values",
       1000,
       3,
       {{S::One, {5}},
        {S::Series2, {3, 2}},
        {S::Parallel2, {5, 5}},
        {S::One, {3}},
        {S::Series2, {3, 3}},
        {S::One, {4}}},
       {"1000", "500 + 500", "2000 || 2000"}},
      {"an error above and one below the target tie; the text decides equal values",
       125,
       2,
       {{S::Parallel2, {0, 0}}, {S::Series2, {0, 0}}, {S::One, {4}}},
       {"100 + 100", "100 || 100"}},
      {"fewer resistors first, then smaller values in text order",
       1000,
       4,
       {{S::Series3, {2, 1, 3}}, {S::SeriesLeafParallel, {3, 4, 4}}, {S::Series2, {3, 3}}},
       {"500 + 500", "500 + 300 + 200", "500 + (1000 || 1000)"}},
      {"one network in two slot orders is one answer, canonical",
       800,
       5,
       {{S::Series2, {2, 3}}, {S::Parallel2, {4, 5}}, {S::Series2, {3, 2}}, {S::Parallel2, {5, 4}}},
       {"500 + 300", "2000 || 1000"}},
      {"never more than the capacity", 1000, 1, {{S::Series2, {3, 3}}, {S::One, {4}}}, {"1000"}},
      {"fewer when fewer were offered", 1000, 10, {{S::One, {5}}, {S::One, {0}}}, {"100", "2000"}},
  };
  for (const Case& c : cases) {
    BestNetworks best(c.Target, c.Capacity, kParts);
    for (const Offered& o : c.Offers) best.Offer(o.Shape, o.Slots, TotalOf(o));
    EXPECT_EQ(Texts(best.Answers()), c.Expected) << c.What;
  }
}

TEST(BestNetworks, AnswersCarryTheCanonicalTotalAndErrors) {
  BestNetworks best(300, 2, kParts);
  // a + (b || c) offered with the group's values the other way round.
  best.Offer(S::SeriesLeafParallel, {0, 4, 5}, 100 + 2000.0 / 3);
  best.Offer(S::Parallel2, {2, 2}, 150);
  const std::vector<NetworkAnswer> answers = best.Answers();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(NetworkText(answers[0].Net), "300 || 300");
  EXPECT_EQ(answers[0].Total, 150);
  EXPECT_EQ(answers[0].Error, 150);
  EXPECT_EQ(answers[0].ErrorPercent, 50);
  EXPECT_EQ(NetworkText(answers[1].Net), "100 + (2000 || 1000)");
  EXPECT_EQ(answers[1].Total, NetworkTotal(answers[1].Net));
  EXPECT_EQ(answers[1].Error, 300 - answers[1].Total);
}

TEST(BestNetworks, BoundNarrowsAsTheKeeperFillsAndHoldsTheSeed) {
  BestNetworks best(1000, 2, kParts);
  EXPECT_EQ(best.Bound(), std::numeric_limits<double>::infinity());
  EXPECT_FALSE(best.Offer(S::One, {5}, 2000));  // one of two: no bound yet
  EXPECT_TRUE(best.Offer(S::One, {3}, 500));    // full: the second worst bounds
  EXPECT_NEAR(best.Bound(), 1000, 1e-6);
  EXPECT_FALSE(best.Offer(S::Series2, {5, 5}, 4000));  // beyond the bound
  EXPECT_TRUE(best.Offer(S::Series2, {3, 2}, 800));
  EXPECT_NEAR(best.Bound(), 500, 1e-6);
  best.Seed(100);
  EXPECT_EQ(best.Bound(), 100);
  EXPECT_FALSE(best.Offer(S::One, {2}, 300));  // nearer than 500, beyond the seed
  EXPECT_TRUE(best.Offer(S::One, {4}, 1000));
  EXPECT_EQ(Texts(best.Answers()), (std::vector<std::string>{"1000"}));
}

TEST(BestNetworks, RanksByTheCanonicalTotalWithinTheSlack) {
  // The search's sum is a hair off an exact hit: it must still be let in
  // past a bound of zero and ranked as the exact hit it is.
  BestNetworks best(1000, 1, kParts);
  best.Offer(S::Parallel2, {5, 5}, 1000);
  best.Offer(S::One, {4}, 1000 * (1 + 1e-13));
  EXPECT_EQ(Texts(best.Answers()), (std::vector<std::string>{"1000"}));
}

// Against sorting every network offered: distinct networks in shuffled
// slot order, with whole-ohm parts for many exact ties, across the
// capacities either side of the keeper's ordered list, its heap and its
// small final sort.
TEST(BestNetworks, MatchesSortingEverythingOffered) {
  std::vector<double> parts;
  for (int v = 100; v <= 1200; v += 100) parts.push_back(v);
  std::vector<std::pair<NetworkShape, PartSlots>> all;
  std::set<std::tuple<int, std::array<double, kMaxNetworkResistors>>> seen;
  const auto add = [&](NetworkShape shape, PartSlots slots) {
    Network net{shape, {}};
    for (int i = 0; i < ResistorCount(shape); ++i) net.Values[i] = parts[slots[i]];
    Canonicalize(net);
    if (seen.insert({static_cast<int>(shape), net.Values}).second) all.push_back({shape, slots});
  };
  const auto n = static_cast<uint16_t>(parts.size());
  for (uint16_t a = 0; a < n; ++a) {
    add(S::One, {a});
    for (uint16_t b = 0; b < n; ++b) {
      add(S::Series2, {a, b});
      add(S::Parallel2, {a, b});
      for (uint16_t c = 0; c < n; ++c) {
        add(S::Series3, {a, b, c});
        add(S::SeriesLeafParallel, {a, b, c});
        add(S::ParallelLeafSeries, {a, b, c});
      }
    }
  }
  std::mt19937 random(7);
  for (const double target : {1000.0, 1234.5, 60.0}) {
    for (const std::size_t capacity : {1, 5, 48, 49, 64, 65, 300}) {
      std::shuffle(all.begin(), all.end(), random);
      BestNetworks best(target, capacity, parts);
      std::vector<NetworkAnswer> expected;
      for (const auto& [shape, slots] : all) {
        Network net{shape, {}};
        for (int i = 0; i < ResistorCount(shape); ++i) net.Values[i] = parts[slots[i]];
        best.Offer(shape, slots, NetworkTotal(net));
        Canonicalize(net);
        expected.push_back({net, NetworkTotal(net), target - NetworkTotal(net), 0});
      }
      std::sort(expected.begin(), expected.end(), [](const auto& x, const auto& y) {
        const auto key = [](const NetworkAnswer& a) {
          return std::tuple{std::fabs(a.Error), a.Net.Resistors(), a.Net.Values};
        };
        if (key(x) != key(y)) return key(x) < key(y);
        return NetworkText(x.Net) < NetworkText(y.Net);
      });
      expected.resize(std::min(capacity, expected.size()));
      const std::vector<NetworkAnswer> got = best.Answers();
      ASSERT_EQ(got.size(), expected.size()) << target << " " << capacity;
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(NetworkText(got[i].Net), NetworkText(expected[i].Net))
            << target << " " << capacity << " #" << i;
      }
    }
  }
}

// Exact ties never narrow the bound, so without a limit every one is held:
// over a hundred thousand a + b + c meeting the target exactly, shuffled
// among networks that miss it. The keeper holds a bounded number and still
// answers the first capacity in the rank order of all of them.
TEST(BestNetworks, HoldsBoundedCandidatesForManyExactTies) {
  constexpr int kParts = 1000;
  constexpr int kTarget = 1500;
  std::vector<double> parts;
  for (int v = 1; v <= kParts; ++v) parts.push_back(v);
  std::vector<std::pair<NetworkShape, PartSlots>> offers;
  for (uint16_t a = 0; a < kParts; ++a) {
    offers.push_back({S::One, {a}});
    for (uint16_t b = 0; b <= a; ++b) {
      if (a < 300) offers.push_back({S::Series2, {b, a}});
      const int c = kTarget - (a + 1) - (b + 1) - 1;
      if (c >= 0 && c <= b) offers.push_back({S::Series3, {static_cast<uint16_t>(c), a, b}});
    }
  }
  ASSERT_GT(offers.size(), 2 * BestNetworks::kLeastCompaction);
  std::mt19937 random(11);
  for (const std::size_t capacity : {1, 7, 100}) {
    std::shuffle(offers.begin(), offers.end(), random);
    BestNetworks best(kTarget, capacity, parts);
    std::size_t mostHeld = 0;
    std::vector<NetworkAnswer> expected;
    for (const auto& [shape, slots] : offers) {
      Network net{shape, {}};
      for (int i = 0; i < ResistorCount(shape); ++i) net.Values[i] = parts[slots[i]];
      best.Offer(shape, slots, NetworkTotal(net));
      mostHeld = std::max(mostHeld, best.CandidateCount());
      Canonicalize(net);
      expected.push_back({net, NetworkTotal(net), kTarget - NetworkTotal(net), 0});
    }
    EXPECT_LE(mostHeld, BestNetworks::kLeastCompaction) << capacity;
    std::sort(expected.begin(), expected.end(), [](const auto& x, const auto& y) {
      return std::tuple{std::fabs(x.Error), x.Net.Resistors(), x.Net.Values} <
             std::tuple{std::fabs(y.Error), y.Net.Resistors(), y.Net.Values};
    });
    expected.resize(capacity);
    EXPECT_EQ(Texts(best.Answers()), Texts(expected)) << capacity;
  }
}

}  // namespace
}  // namespace ohmpair
