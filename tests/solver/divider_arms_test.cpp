// Dividers of network arms against trying every divider of up to N parts, for every quantity.
#include "solver/divider_arms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "solver/divider_rank.h"
#include "values/parts.h"

namespace ohmpair {
namespace {

// Every canonical network of one to `most` parts over the list, each once.
std::vector<Network> EveryNetwork(const std::vector<double>& parts, int most) {
  std::set<std::pair<int, std::array<double, kMaxNetworkResistors>>> seen;
  std::vector<Network> all;
  for (std::size_t s = 0; s < kNetworkShapeCount; ++s) {
    const auto shape = static_cast<NetworkShape>(s);
    const int count = ResistorCount(shape);
    if (count > most) continue;
    std::vector<std::size_t> at(static_cast<std::size_t>(count), 0);
    while (true) {
      Network net{shape, {}};
      for (int i = 0; i < count; ++i) net.Values[i] = parts[at[i]];
      Canonicalize(net);
      if (seen.insert({static_cast<int>(shape), net.Values}).second) all.push_back(net);
      int i = 0;
      for (; i < count && ++at[i] == parts.size(); ++i) at[i] = 0;
      if (i == count) break;
    }
  }
  return all;
}

double Quantity(PairQuantity quantity, double r1, double r2) {
  if (quantity == PairQuantity::DividerRatio) return r2 / (r1 + r2);
  if (quantity == PairQuantity::Gain) return 1 + r1 / r2;
  return r1 / r2;
}

struct Scored {
  double error, total;
  NetworkDivider d;
  const std::string *r1Text, *r2Text;
};

bool Ahead(const Scored& a, const Scored& b) {
  const auto key = [](const Scored& s) {
    return std::tuple<double, int, double, double, double, const std::string&, const std::string&>(
        s.error, s.d.Resistors(), s.total, s.d.R1Total, s.d.R2Total, *s.r1Text, *s.r2Text);
  };
  return key(a) < key(b);
}

// The reference: every divider in the bounds, in the documented order,
// one per value (the one of fewest parts, then nearest the impedance) when
// one is given.
std::vector<NetworkDivider> TryEveryDivider(const std::vector<double>& parts, int most,
                                            PairQuantity quantity, double wanted,
                                            const DividerBounds& bounds, int best,
                                            std::optional<double> impedance = std::nullopt,
                                            const std::vector<uint32_t>& quantities = {}) {
  const std::vector<Network> networks = EveryNetwork(parts, most - 1);
  const auto inStock = [&](const Network& r1, const Network& r2) {
    if (quantities.empty()) return true;
    for (std::size_t p = 0; p < parts.size(); ++p) {
      uint32_t uses = 0;
      for (const Network* net : {&r1, &r2}) {
        for (const double v : net->UsedValues()) uses += v == parts[p] ? 1 : 0;
      }
      if (uses > quantities[p]) return false;
    }
    return true;
  };
  std::vector<std::string> texts;
  for (const Network& net : networks) texts.push_back(NetworkText(net));
  std::vector<Scored> all;
  for (std::size_t i = 0; i < networks.size(); ++i) {
    for (std::size_t j = 0; j < networks.size(); ++j) {
      const Network &r1 = networks[i], &r2 = networks[j];
      if (r1.Resistors() + r2.Resistors() > most || !inStock(r1, r2)) continue;
      const double t1 = NetworkTotal(r1), t2 = NetworkTotal(r2);
      if (!bounds.Total.Contains(t1 + t2)) continue;
      if (bounds.Top && !bounds.Top->Contains(t1)) continue;
      if (bounds.Bottom && !bounds.Bottom->Contains(t2)) continue;
      const double value = Quantity(quantity, t1, t2);
      all.push_back(
          {std::fabs(wanted - value), t1 + t2, {r1, r2, t1, t2, value}, &texts[i], &texts[j]});
    }
  }
  if (impedance) {
    std::sort(all.begin(), all.end(), [](const Scored& a, const Scored& b) {
      if (a.d.Value != b.d.Value) return a.d.Value < b.d.Value;
      return Ahead(a, b);
    });
    std::vector<Scored> chosen;
    for (std::size_t i = 0; i < all.size();) {
      std::size_t nearest = i, j = i + 1;
      const auto distance = [&](std::size_t k) {
        return std::fabs(std::log(all[k].total / *impedance));
      };
      for (; j < all.size() && std::fabs(all[j].d.Value - all[j - 1].d.Value) <=
                                   1e-12 * std::max(all[j].d.Value, all[j - 1].d.Value);
           ++j) {
        const int parts = all[j].d.Resistors();
        const int nearestParts = all[nearest].d.Resistors();
        if (parts != nearestParts) {
          if (parts < nearestParts) nearest = j;
        } else if (distance(j) < distance(nearest) ||
                   (distance(j) == distance(nearest) && Ahead(all[j], all[nearest]))) {
          nearest = j;
        }
      }
      chosen.push_back(all[nearest]);
      i = j;
    }
    all = chosen;
  }
  std::sort(all.begin(), all.end(), Ahead);
  std::vector<NetworkDivider> kept;
  for (std::size_t i = 0; i < all.size() && i < static_cast<std::size_t>(best); ++i) {
    kept.push_back(all[i].d);
  }
  return kept;
}

std::string Listed(const std::vector<NetworkDivider>& dividers) {
  std::string text;
  for (const NetworkDivider& d : dividers) {
    text += NetworkText(d.R1) + " / " + NetworkText(d.R2) + "\n";
  }
  return text;
}

// Two decades of E6, with a value that is not exact in binary.
const std::vector<double> kParts{10, 15, 22, 33, 47, 68, 100, 150, 220, 330, 470, 0.68e3};

TEST(DividerArms, EqualsTryingEveryDivider) {
  struct Goal {
    PairQuantity quantity;
    double wanted;
  };
  const Goal goals[] = {{PairQuantity::DividerRatio, 0.2424},
                        {PairQuantity::DividerRatio, 0.5},
                        {PairQuantity::DividerRatio, 0.0123},
                        {PairQuantity::Gain, 10},
                        {PairQuantity::Gain, 1.37},
                        {PairQuantity::InvertingGain, 3.3},
                        {PairQuantity::R1OverR2, 0.456},
                        {PairQuantity::R1OverR2, 97},
                        // Met exactly by three parts ((10 + 22) / 10, ...), never by two:
                        // with every scale the dividers of four then rank below.
                        {PairQuantity::R1OverR2, 3.2}};
  DividerBounds narrow;
  narrow.Total = {40, 500};
  narrow.Top = OhmRange{20, 300};
  DividerBounds bottom;
  bottom.Total = {1, 1e6};
  bottom.Bottom = OhmRange{30, 100};
  // R1 of 200 or more over R2 of 100 or less: the goals below R1 / R2 = 2
  // lie out of reach, so the bar lets nearly every divider into its window.
  DividerBounds shut;
  shut.Total = {300, 1e6};
  shut.Bottom = OhmRange{10, 100};
  DividerBounds open;
  open.Total = {1, 1e6};
  for (const int most : {3, 4}) {
    const DividerArms arms(kParts, most);
    for (const Goal& goal : goals) {
      for (const DividerBounds* bounds : {&open, &narrow, &bottom, &shut}) {
        for (const int best : {1, 5, 1000}) {
          SCOPED_TRACE(std::to_string(most) + " parts, goal " + std::to_string(goal.wanted) +
                       ", best " + std::to_string(best));
          EXPECT_EQ(
              Listed(BestNetworkDividers(arms, goal.quantity, goal.wanted, *bounds, best)),
              Listed(TryEveryDivider(kParts, most, goal.quantity, goal.wanted, *bounds, best)));
        }
        for (const int best : {1, 5, 40}) {
          SCOPED_TRACE(std::to_string(most) + " parts, one per value, goal " +
                       std::to_string(goal.wanted) + ", best " + std::to_string(best));
          EXPECT_EQ(
              Listed(BestNetworkDividers(arms, goal.quantity, goal.wanted, *bounds, best, 150.0)),
              Listed(
                  TryEveryDivider(kParts, most, goal.quantity, goal.wanted, *bounds, best, 150.0)));
        }
      }
    }
  }
}

TEST(DividerArms, KeepsToTheStock) {
  // One of most parts, two of some, none limited at all for others: the
  // best dividers use a value no more often than there are of it.
  std::vector<uint32_t> quantities(kParts.size(), kUnlimited);
  for (std::size_t i = 0; i < kParts.size(); ++i)
    quantities[i] = i % 3 == 2 ? kUnlimited : 1 + i % 2;
  DividerBounds open;
  open.Total = {1, 1e6};
  for (const int most : {3, 4}) {
    const DividerArms arms(kParts, most);
    for (const double wanted : {0.5, 0.25, 0.2424, 0.0123}) {
      for (const int best : {1, 5, 1000}) {
        SCOPED_TRACE(std::to_string(most) + " parts, goal " + std::to_string(wanted) + ", best " +
                     std::to_string(best));
        EXPECT_EQ(Listed(BestNetworkDividers(arms, PairQuantity::DividerRatio, wanted, open, best,
                                             std::nullopt, quantities)),
                  Listed(TryEveryDivider(kParts, most, PairQuantity::DividerRatio, wanted, open,
                                         best, std::nullopt, quantities)));
      }
      EXPECT_EQ(Listed(BestNetworkDividers(arms, PairQuantity::Gain, 1 + 1 / wanted, open, 40,
                                           150.0, quantities)),
                Listed(TryEveryDivider(kParts, most, PairQuantity::Gain, 1 + 1 / wanted, open, 40,
                                       150.0, quantities)));
    }
  }
  // With every part there once, 0.5 (R1 = R2) needs two different arms.
  const DividerArms arms(kParts, 3);
  const std::vector<uint32_t> once(kParts.size(), 1);
  for (const NetworkDivider& d :
       BestNetworkDividers(arms, PairQuantity::DividerRatio, 0.5, open, 50, std::nullopt, once)) {
    std::vector<double> used;
    for (const Network* net : {&d.R1, &d.R2}) {
      for (const double v : net->UsedValues()) used.push_back(v);
    }
    std::sort(used.begin(), used.end());
    EXPECT_EQ(std::adjacent_find(used.begin(), used.end()), used.end())
        << NetworkText(d.R1) << " / " << NetworkText(d.R2);
  }
}

TEST(DividerArms, NeverUsesAPartThereIsNoneOf) {
  // A library caller may pass a quantity of 0, which the two-resistor
  // sweep does not know of. 0.3125 is 10 / (22 + 10) at four scales:
  // without 220, 22k/10k is not among the best, nor the value's scale
  // nearest 150 ohms.
  std::vector<uint32_t> quantities(kParts.size(), kUnlimited);
  quantities[8] = 0;  // 220
  DividerBounds open;
  open.Total = {1, 1e6};
  const DividerArms arms(kParts, 3);
  for (const double wanted : {0.3125, 0.2424}) {
    for (const std::optional<double> impedance : {std::optional<double>{}, {150.0}}) {
      SCOPED_TRACE("goal " + std::to_string(wanted) + (impedance ? ", one per value" : ""));
      EXPECT_EQ(Listed(BestNetworkDividers(arms, PairQuantity::DividerRatio, wanted, open, 3,
                                           impedance, quantities)),
                Listed(TryEveryDivider(kParts, 3, PairQuantity::DividerRatio, wanted, open, 3,
                                       impedance, quantities)));
    }
  }
}

// A network with every part moved by the factor, evaluated as written.
double Moved(const Network& net, double factor) {
  Network moved = net;
  for (int i = 0; i < net.Resistors(); ++i) moved.Values[static_cast<std::size_t>(i)] *= factor;
  return NetworkTotal(moved);
}

TEST(DividerArms, RanksByTheWorstCaseExactly) {
  // Every divider in the nominal order, then by the worst error over its
  // band (each arm's parts at the tolerance ends), stably.
  DividerBounds open;
  open.Total = {1, 1e6};
  const double tolerance = 0.05;
  for (const int most : {3, 4}) {
    const DividerArms arms(kParts, most);
    for (const auto& goalPair :
         {std::pair{PairQuantity::DividerRatio, 0.2424}, std::pair{PairQuantity::Gain, 7.5},
          std::pair{PairQuantity::R1OverR2, 0.37},
          // Met exactly by hundreds of dividers (R1 = R2 at every scale),
          // whose worst cases tie or differ by an ulp.
          std::pair{PairQuantity::DividerRatio, 0.5}}) {
      const PairQuantity quantity = goalPair.first;
      const double wanted = goalPair.second;
      std::vector<NetworkDivider> every =
          TryEveryDivider(kParts, most, quantity, wanted, open, 1 << 30);
      const auto worst = [&](const NetworkDivider& d) {
        const double r1Low = Moved(d.R1, 1 - tolerance), r1High = Moved(d.R1, 1 + tolerance);
        const double r2Low = Moved(d.R2, 1 - tolerance), r2High = Moved(d.R2, 1 + tolerance);
        const bool ratio = quantity == PairQuantity::DividerRatio;
        const double low = ratio ? r2Low / (r1High + r2Low) : Quantity(quantity, r1Low, r2High);
        const double high = ratio ? r2High / (r1Low + r2High) : Quantity(quantity, r1High, r2Low);
        return std::max(std::fabs(wanted - low), std::fabs(wanted - high));
      };
      std::stable_sort(every.begin(), every.end(),
                       [&](const auto& a, const auto& b) { return worst(a) < worst(b); });
      const DividerGoal goal = QuantityGoal(quantity, wanted).Value;
      for (const int best : {1, 5, 200}) {
        SCOPED_TRACE(std::to_string(most) + " parts, goal " + std::to_string(wanted) + ", best " +
                     std::to_string(best));
        const auto answers =
            SolveDividerRanked(arms, goal, open, best, tolerance, DividerRank::WorstCase);
        ASSERT_TRUE(answers.Ok());
        std::vector<NetworkDivider> got;
        for (const DividerAnswer& a : answers.Value) {
          got.push_back({a.R1Network, a.R2Network, a.R1, a.R2, a.Ratio});
        }
        EXPECT_EQ(Listed(got), Listed({every.begin(), every.begin() + best}));
      }
    }
  }
}

TEST(DividerArms, ReachesWhatTwoPartsCannot) {
  // 0.8 V to 3.3 V is a ratio of 0.242424...: no pair of E6 parts comes as
  // close as three parts do, and the third part is used.
  const DividerArms two(kParts, 2), three(kParts, 3);
  DividerBounds open;
  open.Total = {1, 1e6};
  const auto pair = BestNetworkDividers(two, PairQuantity::DividerRatio, 0.8 / 3.3, open, 1);
  const auto net = BestNetworkDividers(three, PairQuantity::DividerRatio, 0.8 / 3.3, open, 1);
  ASSERT_EQ(pair.size(), 1u);
  ASSERT_EQ(net.size(), 1u);
  EXPECT_EQ(net[0].Resistors(), 3);
  EXPECT_LT(std::fabs(net[0].Value - 0.8 / 3.3), std::fabs(pair[0].Value - 0.8 / 3.3));
}

// The bitmap of two-part totals may let a range through that holds none,
// never turn away one that holds some; and a point two cells clear of
// every total is turned away, or it would filter nothing.
TEST(DividerArms, BitmapNeverTurnsAwayATotal) {
  const DividerArms arms(SeriesParts({SeriesName::E24}, kDefaultPartRange, {}).Value, 3);
  const std::span<const double> totals = arms.DoubleTotals();
  constexpr double kCell = 1.0 / (1 << 18);  // a cell's width, relatively, at the most
  int missed = 0, clear = 0, turnedAway = 0;
  for (std::size_t i = 0; i < totals.size(); ++i) {
    const double t = totals[i];
    const double below = std::nextafter(t, 0.0), above = std::nextafter(t, 1e300);
    for (const auto& [low, high] : {std::pair{t, t}, std::pair{below, t}, std::pair{t, above},
                                    std::pair{t * (1 - 1e-6), t * (1 + 1e-6)}}) {
      missed += arms.MayHoldDoubles(low, high) ? 0 : 1;
    }
    if (i + 1 < totals.size() && totals[i + 1] > t * (1 + 8 * kCell)) {
      const double middle = t * (1 + 4 * kCell);
      ++clear;
      turnedAway += arms.MayHoldDoubles(middle, middle) ? 0 : 1;
    }
  }
  EXPECT_EQ(missed, 0);
  EXPECT_GT(clear, 100);
  EXPECT_EQ(turnedAway, clear);
  EXPECT_FALSE(arms.MayHoldDoubles(0.0, totals.front() / 2));
  EXPECT_FALSE(arms.MayHoldDoubles(totals.back() * 2, totals.back() * 4));
  EXPECT_TRUE(arms.MayHoldDoubles(0.0, 1e300));
}

TEST(DividerArms, RefusesWhatBestPairsRefuses) {
  const DividerArms arms(kParts, 3);
  DividerBounds open;
  EXPECT_TRUE(BestNetworkDividers(arms, PairQuantity::DividerRatio, 1.5, open, 5).empty());
  EXPECT_TRUE(BestNetworkDividers(arms, PairQuantity::Gain, 0.5, open, 5).empty());
  EXPECT_TRUE(BestNetworkDividers(arms, PairQuantity::DividerRatio, 0.5, open, 0).empty());
  EXPECT_TRUE(BestNetworkDividers(arms, PairQuantity::DividerRatio, 0.5, open, 5, -1.0).empty());
  DividerBounds none;
  none.Total = {1, 5};  // below the smallest part
  EXPECT_TRUE(BestNetworkDividers(arms, PairQuantity::DividerRatio, 0.5, none, 5).empty());
}

}  // namespace
}  // namespace ohmpair
