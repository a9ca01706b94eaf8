// The worst-case ranking of dividers: the solver asked for more pairs until none left out can rank.
#include "solver/divider_rank.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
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

// The value whose band, every part at tolerance t, lies evenly about the
// goal g (lowest + highest = 2 g): the worst case of a value p is
// max(g - lowest(p), highest(p) - g), which falls up to there and rises
// after. R1 / R2 and a gain have it in closed form; a divider's ratio is
// halved down to it, both ends rising with p.
double EvenValue(PairQuantity quantity, double g, double tolerance) {
  if (tolerance == 0) return g;
  const double lo = 1 - tolerance;
  const double hi = 1 + tolerance;
  const double spread = lo / hi + hi / lo;
  switch (quantity) {
    case PairQuantity::DividerRatio:
      break;
    case PairQuantity::Gain:
      return 1 + 2 * (g - 1) / spread;
    case PairQuantity::InvertingGain:
    case PairQuantity::R1OverR2:
      return 2 * g / spread;
  }
  double below = 0, above = 1;
  for (;;) {
    const double p = below + (above - below) / 2;
    if (p <= below || p >= above) break;
    const BandEnds ends = BandOf(quantity, p, lo, hi);
    (ends.Lowest + ends.Highest < 2 * g ? below : above) = p;
  }
  return above;
}

// The least worst case against the goal g of any pair whose value lies
// at least e from c. Below, p <= c - e, its worst case is at least
// g - lowest(p) >= g - lowest(c - e); above, p >= c + e, at least
// highest(p) - g >= highest(c + e) - g. A side no value reaches bounds
// nothing.
double UnseenBound(PairQuantity quantity, double g, double c, double e, double tolerance) {
  const double lo = 1 - tolerance;
  const double hi = 1 + tolerance;
  double bound = std::numeric_limits<double>::infinity();
  if (const double p = c - e; Reachable(quantity, p)) {
    bound = std::min(bound, g - BandOf(quantity, p, lo, hi).Lowest);
  }
  if (const double p = c + e; Reachable(quantity, p)) {
    bound = std::min(bound, BandOf(quantity, p, lo, hi).Highest - g);
  }
  return bound;
}

// SolveDivider's order (and SolveNetworkDivider's, of which two parts an
// arm is a case) against the goal: the ties of the worst-case order.
bool NominalBefore(const DividerAnswer& a, const DividerAnswer& b) {
  const double aError = std::fabs(a.Error), bError = std::fabs(b.Error);
  if (aError != bError) return aError < bError;
  const int aParts = a.R1Network.Resistors() + a.R2Network.Resistors();
  const int bParts = b.R1Network.Resistors() + b.R2Network.Resistors();
  if (aParts != bParts) return aParts < bParts;
  if (a.R1 + a.R2 != b.R1 + b.R2) return a.R1 + a.R2 < b.R1 + b.R2;
  if (a.R1 != b.R1) return a.R1 < b.R1;
  if (a.R2 != b.R2) return a.R2 < b.R2;
  if (a.R1Network != b.R1Network) return NetworkText(a.R1Network) < NetworkText(b.R1Network);
  return NetworkText(a.R2Network) < NetworkText(b.R2Network);
}

// Where the ranking asks the search to look, and how sure it must be.
struct Around {
  double Center;     // the value the search is asked about
  double Tolerance;  // the parts' tightest, which bounds every band from below
  double Margin;     // taken off the unseen bound, relative to the figures
};

// The worst-case ranking over what `solve(center, count)` lists, nearest
// the center first, with each answer's figures against the goal. Its first
// m answers hold every value nearer the center than the last of them, e
// away; any other lies at least e away, so its worst case is at least
// UnseenBound. When the best-th worst case among the m is below that, no
// answer left out can rank among the first best or tie with the last of
// them; otherwise m doubles. Fewer than m answers are all there are only
// when twice m gives no more: one per value can come a few short of m
// where values so close that they group lie thick, and a short list
// taken for all once stopped a ranking at 3,583 values, better ones
// unseen. An empty first list is all at once.
template <class SolveNear>
Parsed<std::vector<DividerAnswer>> RankedByWorstCase(const SolveNear& solve,
                                                     const DividerGoal& goal, int best,
                                                     const Around& around) {
  const double g = goal.Ratio, c = around.Center;
  const std::size_t want = static_cast<std::size_t>(best);
  std::size_t shortList = 0;  // the length of the last list that came short, or 0
  for (int asked = best < INT_MAX / 4 ? 2 * best + 8 : INT_MAX;;
       asked = asked < INT_MAX / 2 ? 2 * asked : INT_MAX) {
    Parsed<std::vector<DividerAnswer>> answers = solve(c, asked);
    if (!answers.Ok()) return answers;
    std::vector<DividerAnswer>& list = answers.Value;
    std::vector<std::pair<double, std::size_t>> order;  // worst case, place in list
    order.reserve(list.size());
    double e = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      order.emplace_back(DividerWorstError(list[i], goal), i);
      e = std::max(e, std::fabs(c - list[i].Ratio));
    }
    std::sort(order.begin(), order.end(), [&list](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first < b.first;
      return NominalBefore(list[a.second], list[b.second]);
    });
    const bool all = asked == INT_MAX ||
                     (list.size() < static_cast<std::size_t>(asked) && list.size() == shortList);
    if (list.size() < static_cast<std::size_t>(asked)) shortList = list.size();
    const bool proven =
        list.size() >= want &&
        order[want - 1].first < UnseenBound(goal.Quantity, g, c, e, around.Tolerance) -
                                    around.Margin * (g + std::fabs(c - g) + e);
    if (!all && !proven) continue;
    std::vector<DividerAnswer> ranked;
    ranked.reserve(std::min(want, order.size()));
    for (std::size_t i = 0; i < order.size() && i < want; ++i) {
      ranked.push_back(std::move(list[order[i].second]));
    }
    list = std::move(ranked);
    return answers;
  }
}

// How the ranking looks. With one tolerance for every part an arm's band
// is its total's (a series-parallel total is of degree one in its parts),
// so a divider's worst case is a function of its value alone, least at
// EvenValue: the best by the worst case are the values nearest it, asked
// of the search about it. Asked about the goal, the ranking of an answer
// that lies off it (its band evenly about the goal) needs every value
// nearer the goal than that, hundreds of thousands over four parts. The
// margin there holds the first best clear of the edge of what was asked
// by far more than the ulps the dividers of one value differ by, so that
// each value's dividers are met whole and its answer is the one the
// search about the goal gives. With tolerances that differ the bands
// differ too, and the search is about the goal, the tightest tolerance
// bounding every band from below (a wider one only widens it), the margin
// the rounding of bands and ratios.
Around AroundFor(const DividerGoal& goal, double tolerance, const DividerStock& stock) {
  const auto even = [&goal](double common) -> Around {
    return {EvenValue(goal.Quantity, goal.Ratio, common), common, 1e-9};
  };
  if (stock.Tolerances.empty()) return even(tolerance);
  const auto [least, most] = std::minmax_element(stock.Tolerances.begin(), stock.Tolerances.end());
  if (*least == *most) return even(*least);
  return {goal.Ratio, *least, kRounding};
}

}  // namespace

Parsed<std::vector<DividerAnswer>> SolveDividerRanked(std::span<const double> parts,
                                                      const DividerGoal& goal,
                                                      const DividerBounds& bounds, int best,
                                                      double tolerance, DividerRank rank,
                                                      const DividerStock& stock,
                                                      std::optional<double> impedance) {
  const auto solve = [&](double center, int asked) {
    return SolveDividerNear(parts, goal, center, bounds, asked, tolerance, stock, impedance);
  };
  if (rank == DividerRank::Nominal || best < 1) return solve(goal.Ratio, best);
  return RankedByWorstCase(solve, goal, best, AroundFor(goal, tolerance, stock));
}

Parsed<std::vector<DividerAnswer>> SolveDividerRanked(const DividerArms& arms,
                                                      const DividerGoal& goal,
                                                      const DividerBounds& bounds, int best,
                                                      double tolerance, DividerRank rank,
                                                      const DividerStock& stock,
                                                      std::optional<double> impedance) {
  const auto solve = [&](double center, int asked) {
    return SolveNetworkDividerNear(arms, goal, center, bounds, asked, tolerance, stock, impedance);
  };
  if (rank == DividerRank::Nominal || best < 1) return solve(goal.Ratio, best);
  return RankedByWorstCase(solve, goal, best, AroundFor(goal, tolerance, stock));
}

}  // namespace ohmpair
