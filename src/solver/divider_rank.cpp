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

// The least worst case of any pair whose ratio lies at least e from the
// goal g. A pair of ratio p has the band
//   lowest  p lo / (p lo + (1 - p) hi),  highest  p hi / (p hi + (1 - p) lo)
// (lo = 1 - t, hi = 1 + t; divide R2 lo / (R1 hi + R2 lo) by R1 + R2),
// both growing with p. Below the goal, p <= g - e, its worst case is at
// least g - lowest(p) >= g - lowest(g - e); above, p >= g + e, at least
// highest(p) - g >= highest(g + e) - g. A side no ratio in (0, 1) reaches
// bounds nothing.
double UnseenBound(double g, double e, double tolerance) {
  const double lo = 1 - tolerance;
  const double hi = 1 + tolerance;
  double bound = std::numeric_limits<double>::infinity();
  if (const double p = g - e; p > 0) bound = std::min(bound, g - p * lo / (p * lo + (1 - p) * hi));
  if (const double p = g + e; p < 1) bound = std::min(bound, p * hi / (p * hi + (1 - p) * lo) - g);
  return bound - kRounding * (g + e);
}

}  // namespace

Parsed<std::vector<DividerAnswer>> SolveDividerRanked(std::span<const double> parts,
                                                      const DividerGoal& goal,
                                                      const DividerBounds& bounds, int best,
                                                      double tolerance, DividerRank rank,
                                                      const DividerStock& stock) {
  if (rank == DividerRank::Nominal || best < 1) {
    return SolveDivider(parts, goal, bounds, best, tolerance, stock);
  }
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
    Parsed<std::vector<DividerAnswer>> answers =
        SolveDivider(parts, goal, bounds, asked, tolerance, stock);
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
      if (!(DividerWorstError(list[want - 1], goal) < UnseenBound(goal.Ratio, e, tightest))) {
        asked = asked < INT_MAX / 2 ? 2 * asked : INT_MAX;
        continue;
      }
    }
    if (list.size() > want) list.resize(want);
    return answers;
  }
}

}  // namespace ohmpair
