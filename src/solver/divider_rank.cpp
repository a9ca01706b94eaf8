// The worst-case ranking of dividers: the solver asked for more pairs until none left out can rank.
#include "solver/divider_rank.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <utility>

namespace ohmpair {

double DividerWorstError(const DividerAnswer& answer, const DividerGoal& goal) {
  return std::max(std::fabs(goal.Ratio - answer.MinRatio), std::fabs(goal.Ratio - answer.MaxRatio));
}

namespace {

// Rounding in a band and in a ratio, relative to the ratios: a few units
// in the last place, with room to spare.
constexpr double kRounding = 1e-12;

// The ends of the band of a pair whose value is p, every part at tolerance
// t (lo = 1 - t, hi = 1 + t), both growing with p:
// - a divider's ratio, lowest p lo / (p lo + (1 - p) hi), highest
//   p hi / (p hi + (1 - p) lo) (divide R2 lo / (R1 hi + R2 lo) by R1 + R2);
// - R1 / R2 = x, lowest x lo / hi, highest x hi / lo; a gain 1 + x likewise.
// The values a quantity can take: (0, 1), above 1, above 0.
struct BandEnds {
  double Lowest, Highest;
};

BandEnds BandOf(PairQuantity quantity, double p, double lo, double hi) {
  switch (quantity) {
    case PairQuantity::DividerRatio:
      break;
    case PairQuantity::Gain:
      return {1 + (p - 1) * lo / hi, 1 + (p - 1) * hi / lo};
    case PairQuantity::InvertingGain:
    case PairQuantity::R1OverR2:
      return {p * lo / hi, p * hi / lo};
  }
  return {p * lo / (p * lo + (1 - p) * hi), p * hi / (p * hi + (1 - p) * lo)};
}

bool Reachable(PairQuantity quantity, double p) {
  if (quantity == PairQuantity::DividerRatio) return p > 0 && p < 1;
  if (quantity == PairQuantity::Gain) return p > 1;
  return p > 0;
}

// The least worst case of any pair whose value lies at least e from the
// goal g. Below the goal, p <= g - e, its worst case is at least
// g - lowest(p) >= g - lowest(g - e); above, p >= g + e, at least
// highest(p) - g >= highest(g + e) - g. A side no value reaches bounds
// nothing.
double UnseenBound(PairQuantity quantity, double g, double e, double tolerance) {
  const double lo = 1 - tolerance;
  const double hi = 1 + tolerance;
  double bound = std::numeric_limits<double>::infinity();
  if (const double p = g - e; Reachable(quantity, p)) {
    bound = std::min(bound, g - BandOf(quantity, p, lo, hi).Lowest);
  }
  if (const double p = g + e; Reachable(quantity, p)) {
    bound = std::min(bound, BandOf(quantity, p, lo, hi).Highest - g);
  }
  return bound - kRounding * (g + e);
}

// The worst-case ranking over what `solve` (asked for a count) lists in
// the nominal order. It holds for arms of networks too: with every part at
// one tolerance an arm's band is its total's, and a wider tolerance only
// widens it.
template <class Solve>
Parsed<std::vector<DividerAnswer>> RankedByWorstCase(const Solve& solve, const DividerGoal& goal,
                                                     int best, double tolerance,
                                                     const DividerStock& stock) {
  // A pair's band only widens with either part's tolerance, so the
  // tightest of them bounds every pair's from below.
  double tightest = tolerance;
  if (!stock.Tolerances.empty()) {
    tightest = *std::min_element(stock.Tolerances.begin(), stock.Tolerances.end());
  }
  // SolveDivider's first m pairs hold every pair closer to the goal than the
  // last of them, e away; any other lies at least e away, so its worst case
  // is at least UnseenBound. When the best-th worst case among the m is
  // below that, no pair left out can rank among the first best or tie with
  // the last of them; otherwise m doubles until it exceeds what there is.
  int asked = best < INT_MAX / 4 ? 2 * best + 8 : INT_MAX;
  for (;;) {
    Parsed<std::vector<DividerAnswer>> answers = solve(asked);
    if (!answers.Ok()) return answers;
    std::vector<DividerAnswer>& list = answers.Value;
    std::stable_sort(list.begin(), list.end(),
                     [&goal](const DividerAnswer& a, const DividerAnswer& b) {
                       return DividerWorstError(a, goal) < DividerWorstError(b, goal);
                     });
    const std::size_t want = static_cast<std::size_t>(best);
    if (list.size() == static_cast<std::size_t>(asked) && asked < INT_MAX) {
      double e = 0;
      for (const DividerAnswer& a : list) e = std::max(e, std::fabs(a.Error));
      if (!(DividerWorstError(list[want - 1], goal) <
            UnseenBound(goal.Quantity, goal.Ratio, e, tightest))) {
        asked = asked < INT_MAX / 2 ? 2 * asked : INT_MAX;
        continue;
      }
    }
    if (list.size() > want) list.resize(want);
    return answers;
  }
}

}  // namespace

Parsed<std::vector<DividerAnswer>> SolveDividerRanked(std::span<const double> parts,
                                                      const DividerGoal& goal,
                                                      const DividerBounds& bounds, int best,
                                                      double tolerance, DividerRank rank,
                                                      const DividerStock& stock,
                                                      std::optional<double> impedance) {
  const auto solve = [&](int asked) {
    return SolveDivider(parts, goal, bounds, asked, tolerance, stock, impedance);
  };
  if (rank == DividerRank::Nominal || best < 1) return solve(best);
  return RankedByWorstCase(solve, goal, best, tolerance, stock);
}

Parsed<std::vector<DividerAnswer>> SolveDividerRanked(const DividerArms& arms,
                                                      const DividerGoal& goal,
                                                      const DividerBounds& bounds, int best,
                                                      double tolerance, DividerRank rank,
                                                      const DividerStock& stock,
                                                      std::optional<double> impedance) {
  const auto solve = [&](int asked) {
    return SolveNetworkDivider(arms, goal, bounds, asked, tolerance, stock, impedance);
  };
  if (rank == DividerRank::Nominal || best < 1) return solve(best);
  return RankedByWorstCase(solve, goal, best, tolerance, stock);
}

}  // namespace ohmpair
