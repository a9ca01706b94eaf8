// The divider solver: every pair in the bounds tried, the best kept, the worst cases worked out.
#include "solver/divider.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "solver/best_heap.h"
#include "solver/distinct_values.h"

namespace ohmpair {

namespace {

struct Candidate {
  double Error;  // |wanted - actual|
  double Total;
  DividerPair Pair;
};

// The answer order: closer first, then the smaller total, then the smaller
// R1, then the smaller R2. The last only parts values a few ulps apart,
// whose rounded totals can agree; it makes the order total, so the answer
// never depends on the order the pairs were met in.
bool Before(const Candidate& a, const Candidate& b) {
  if (a.Error != b.Error) return a.Error < b.Error;
  if (a.Total != b.Total) return a.Total < b.Total;
  if (a.Pair.R1 != b.Pair.R1) return a.Pair.R1 < b.Pair.R1;
  return a.Pair.R2 < b.Pair.R2;
}

// The answer order with the errors taken against `goal`, which a search
// about another value than the goal reads to choose each value's pair as
// the goal's own search would (the same order when the goal is the value
// searched about: the errors are worked out alike).
bool BeforeFor(const Candidate& a, const Candidate& b, double goal) {
  return Before({std::fabs(goal - a.Pair.Ratio), a.Total, a.Pair},
                {std::fabs(goal - b.Pair.Ratio), b.Total, b.Pair});
}

// Groups the pairs by value (SameValue, in a chain of ascending values),
// keeps the pair of each group whose total lies nearest the impedance
// (then the answer order for `goal`), and returns the best `limit` of
// those in the answer order.
//
// The pairs are ordered by value alone, through keys of a value and a
// place: the chains and each group's pick do not depend on how pairs of
// one value are ordered among themselves (the pick is the least by
// distance, then by the answer order, which is total), and moving keys of
// 16 bytes costs far less than pairs of 40 compared field by field.
std::vector<DividerPair> DistinctValues(const std::vector<Candidate>& pairs, double impedance,
                                        std::size_t limit, double goal) {
  struct ValueKey {
    double Value;
    std::uint32_t At;
  };
  std::vector<ValueKey> keys;
  keys.reserve(pairs.size());
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    keys.push_back({pairs[i].Pair.Ratio, static_cast<std::uint32_t>(i)});
  }
  std::sort(keys.begin(), keys.end(),
            [](const ValueKey& a, const ValueKey& b) { return a.Value < b.Value; });
  std::vector<Candidate> chosen;
  chosen.reserve(pairs.size());
  for (std::size_t i = 0; i < keys.size();) {
    const Candidate* nearest = &pairs[keys[i].At];
    std::size_t j = i + 1;
    // The nearest one's distance is worked out once, and only for a group
    // of more than one: a logarithm each.
    double best = -1.0;
    for (; j < keys.size() && SameValue(keys[j - 1].Value, keys[j].Value); ++j) {
      const Candidate& c = pairs[keys[j].At];
      if (best < 0.0) best = ImpedanceDistance(nearest->Total, impedance);
      const double d = ImpedanceDistance(c.Total, impedance);
      if (d < best || (d == best && BeforeFor(c, *nearest, goal))) {
        nearest = &c;
        best = d;
      }
    }
    chosen.push_back(*nearest);
    i = j;
  }
  // Only the first `limit` in order are wanted, and the order is total.
  const auto kept = chosen.begin() + static_cast<std::ptrdiff_t>(std::min(limit, chosen.size()));
  if (kept == chosen.end()) {
    std::sort(chosen.begin(), chosen.end(), Before);
  } else {
    std::partial_sort(chosen.begin(), kept, chosen.end(), Before);
  }
  std::vector<DividerPair> result;
  result.reserve(static_cast<std::size_t>(kept - chosen.begin()));
  for (auto c = chosen.begin(); c != kept; ++c) result.push_back(c->Pair);
  return result;
}

// The few best so far in a small array kept best first: a newcomer is
// placed by moving the worse ones up one, cheaper than a heap and its
// comparisons at the K a front end asks for. Empty places hold an
// infinite error, so every test is against the last place alone.
template <std::size_t Places>
class FewBest {
 public:
  explicit FewBest(std::size_t limit) : limit_(limit) {
    kept_.fill({std::numeric_limits<double>::infinity(), 0.0, {}});
  }

  // The error a newcomer must not exceed to have a chance.
  double Bar() const { return kept_[limit_ - 1].Error; }

  void Offer(const Candidate& c) {
    std::size_t at = limit_ - 1;
    if (!Before(c, kept_[at])) return;
    for (; at > 0 && Before(c, kept_[at - 1]); --at) kept_[at] = kept_[at - 1];
    kept_[at] = c;
  }

  std::vector<DividerPair> BestFirst() const {
    std::vector<DividerPair> pairs;
    pairs.reserve(limit_);
    for (std::size_t i = 0; i < limit_ && std::isfinite(kept_[i].Error); ++i) {
      pairs.push_back(kept_[i].Pair);
    }
    return pairs;
  }

 private:
  std::size_t limit_;
  std::array<Candidate, Places> kept_;
};

struct InAnswerOrder {
  bool operator()(const Candidate& a, const Candidate& b) const { return Before(a, b); }
};

// The same for a K in the thousands, where moving the array would cost
// more than the heap; its top is the worst kept.
class ManyBest : public BestHeap<Candidate, InAnswerOrder> {
 public:
  using BestHeap::BestHeap;

  std::vector<DividerPair> BestFirst() {
    std::vector<DividerPair> best;
    for (const Candidate& c : TakeBestFirst()) best.push_back(c.Pair);
    return best;
  }
};

constexpr std::size_t kMostFewBest = 32;

// The best pairs of distinct values: one pair a value, the one whose
// R1 + R2 lies nearest the wanted impedance. A value met again at another
// scale (1k02/340R, 10k2/3k4) has the same error, or one a few ulps off
// where the parts are not exact in binary, so the pairs are kept in a
// buffer while their error may still be among the best distinct ones, and
// grouped at the end; the bar counts distinct values only, widened by the
// slack two such values' errors can differ by.
class DistinctBest {
 public:
  DistinctBest(std::size_t limit, double wanted, double impedance, double goal)
      : limit_(limit), impedance_(impedance), goal_(goal), bar_(limit, wanted) {
    // Room for all the buffer holds before its first pruning: growing it
    // step by step copied it each time (in WebAssembly a copy of 512 bytes
    // or more is a call out to JavaScript).
    pairs_.reserve(prune_ + 1);
  }

  double Bar() const { return bar_.Bar(); }

  void Offer(const Candidate& c) {
    if (c.Error > Bar()) return;
    pairs_.push_back(c);
    bar_.Note(c.Error, c.Pair.Ratio);
    if (pairs_.size() > prune_) {
      std::erase_if(pairs_, [&](const Candidate& p) { return p.Error > Bar(); });
      prune_ = std::max(prune_, 2 * pairs_.size());
    }
  }

  std::vector<DividerPair> BestFirst() {
    std::erase_if(pairs_, [&](const Candidate& p) { return p.Error > Bar(); });
    return DistinctValues(pairs_, impedance_, limit_, goal_);
  }

 private:
  std::size_t limit_;
  double impedance_;
  double goal_;      // what the choice of a value's pair reads the errors against
  DistinctBar bar_;  // the errors of the best distinct values so far
  std::size_t prune_ = 256;
  std::vector<Candidate> pairs_;
};

// The quantities pairs are ranked by, each monotonic in R1 as computed
// (a rounded sum or quotient never moves against its operand).
struct DividerQuantity {
  static constexpr bool kRising = false;
  static double Of(double r1, double r2) { return DividerRatio(r1, r2); }
  // R2 over a total: a pair of R2 whose total, as computed, is at most
  // `total` has a ratio at or above it, one whose total is at least
  // `total` at or below it (a rounded quotient never moves against its
  // divisor).
  static double AtTotal(double r2, double total) { return r2 / total; }
};
struct GainQuantity {
  static constexpr bool kRising = true;
  static double Of(double r1, double r2) { return 1.0 + r1 / r2; }
};
struct QuotientQuantity {
  static constexpr bool kRising = true;
  static double Of(double r1, double r2) { return r1 / r2; }
};

// A quantity whose every pair a total bounds: each pair of an R2 lies
// between AtTotal at the high and at the low end of the totals.
template <class Quantity>
concept BoundedByTotal = requires(double r2, double total) {
  { Quantity::AtTotal(r2, total) } -> std::same_as<double>;
};

// The run of an ascending list that a bound, if any, lets through.
std::pair<const double*, const double*> RunWithin(const double* begin, const double* end,
                                                  const std::optional<OhmRange>& bound) {
  if (!bound) return {begin, end};
  const double* first =
      std::partition_point(begin, end, [&](double v) { return v < bound->LowEdge(); });
  return {first,
          std::partition_point(first, end, [&](double v) { return v <= bound->HighEdge(); })};
}

// What one sweep reads besides the keeper: the list, R1's run of it, the
// total's edges, the wanted value and the quantities (Limited only).
struct SweepInput {
  const double* Begin;
  const double* End;
  const double* TopBegin;
  const double* TopEnd;
  double LowTotal;
  double HighTotal;
  double Wanted;
  const uint32_t* Quantities;
};

// Offers the pair (top, bottom), whose quantity is `actual`, to `kept` and
// brings `bar` up to date; false when it lies past the bar. Along either
// side of the crossing the computed error never falls (the rounded sum and
// quotient are monotonic in R1), so such a pair ends that side's walk. A
// part there is one of (`single`) is passed over as R1 beside itself as
// R2, which ends nothing: the pairs beyond may still do. Always inlined:
// clang 14 leaves a lambda of this size out of line, and then loads all it
// reaches at every step.
template <bool Limited, class Keeper>
[[gnu::always_inline]] inline bool OfferPair(double top, double bottom, double actual,
                                             double wanted, bool single, double& bar,
                                             Keeper& kept) {
  if constexpr (Limited) {
    if (single && top == bottom) return true;
  }
  const double error = std::fabs(wanted - actual);
  if (error > bar) return false;
  kept.Offer({error, top + bottom, {top, bottom, actual}});
  bar = kept.Bar();
  return true;
}

// For each R2 from r2 to r2Stop, ascending, three places in the list: the
// first R1 whose total reaches the bounds' low end, the first past their
// high end, and the crossing, the first R1 whose quantity lies at or
// beyond the wanted value. The first two only fall as R2 grows, and the
// crossing only rises in exact arithmetic, so each starts where it was for
// the R2 before and walks, which makes the whole pass one sweep of the
// list. Every place is still found as computed (the walks go both ways
// when rounding says so), so no pair at an edge is lost. From the crossing
// the search walks outward on both sides until a pair cannot be kept.
//
// A plain function whose inputs are copied in, not a lambda over the
// caller's locals: the keeper's stores could alias anything reached
// through a reference, so every step would load the wanted value, the
// edges and the keeper again (a WebAssembly engine pays for each load).
// The bar is held here too and read again only after an offer.
template <class Quantity, bool Limited, class Keeper>
void SweepBottoms(const SweepInput in, const double* r2, const double* const r2Stop, Keeper& kept) {
  const double* const begin = in.Begin;
  const double* const end = in.End;
  if (r2 == r2Stop || begin == end) return;
  const double smallest = *begin;
  const double* const topBegin = in.TopBegin;
  const double* const topEnd = in.TopEnd;
  const double lowTotal = in.LowTotal;
  const double highTotal = in.HighTotal;
  const double wanted = in.Wanted;
  const auto beyond = [wanted](double actual) {
    return Quantity::kRising ? actual >= wanted : actual <= wanted;
  };
  const double firstBottom = *r2;
  const double* low =
      std::partition_point(begin, end, [&](double r1) { return r1 + firstBottom < lowTotal; });
  const double* high =
      std::partition_point(low, end, [&](double r1) { return r1 + firstBottom <= highTotal; });
  const double* crossing = low;
  double bar = kept.Bar();
  for (; r2 != r2Stop; ++r2) {
    const double bottom = *r2;
    // Whether R2 is a part there is one of.
    bool single = false;
    if constexpr (Limited) single = in.Quantities[static_cast<std::size_t>(r2 - begin)] < 2;
    // No R1 fits under the high end, nor will for a larger R2. Past this
    // the smallest R1 fits, so the high end's walk stops above it.
    if (smallest + bottom > highTotal) break;
    while (low != begin && *(low - 1) + bottom >= lowTotal) --low;
    while (*(high - 1) + bottom > highTotal) --high;
    const double* first = std::max(low, topBegin);
    const double* last = std::min(high, topEnd);
    if (first >= last) continue;
    crossing = std::clamp(crossing, first, last);
    // The quantities of the pairs beside the crossing, of R1 just below it
    // and at it, are met while placing it: the outward walks start from
    // them instead of dividing again. Each holds where its side of the
    // crossing lies within [first, last). Going up, the last pair passed
    // lies short of the wanted value, so the walk back down only runs
    // when the crossing did not move.
    double below = 0.0;
    double at = 0.0;
    const double* const placed = crossing;
    for (; crossing != last; ++crossing) {
      const double actual = Quantity::Of(*crossing, bottom);
      if (beyond(actual)) {
        at = actual;
        break;
      }
      below = actual;
    }
    if (crossing == placed) {
      for (; crossing != first; --crossing) {
        const double actual = Quantity::Of(*(crossing - 1), bottom);
        if (!beyond(actual)) {
          below = actual;
          break;
        }
        at = actual;
      }
    }
    if constexpr (BoundedByTotal<Quantity>) {
      // No R1 reaches the crossing, and no pair of this R2 comes nearer the
      // wanted value than R2 over the high end of the totals. Once that
      // lies past the bar so does every pair of a larger R2 (the bound
      // rises with R2, and only an offer moves the bar): the sweep ends.
      // It spares the last R2, where the largest R1 falls through most of
      // the list as R2 nears the high end; walking it there was the
      // dearest step of a sweep.
      if (crossing == last && Quantity::AtTotal(bottom, highTotal) - wanted > bar) break;
    }
    if (crossing != first &&
        OfferPair<Limited>(*(crossing - 1), bottom, below, wanted, single, bar, kept)) {
      for (const double* r1 = crossing - 1; r1 != first; --r1) {
        const double top = *(r1 - 1);
        if (!OfferPair<Limited>(top, bottom, Quantity::Of(top, bottom), wanted, single, bar,
                                kept)) {
          break;
        }
      }
    }
    if (crossing != last && OfferPair<Limited>(*crossing, bottom, at, wanted, single, bar, kept)) {
      for (const double* r1 = crossing + 1; r1 != last; ++r1) {
        const double top = *r1;
        if (!OfferPair<Limited>(top, bottom, Quantity::Of(top, bottom), wanted, single, bar,
                                kept)) {
          break;
        }
      }
    }
  }
}

// Every pair in the bounds, offered to `kept` in an order that lets most
// of them go untried: SweepBottoms over the R2 the bounds let in.
// Limited: whether some part is there once only (quantities), a test the
// unlimited sweep, the usual one, is compiled without.
template <class Quantity, bool Limited, class Keeper>
void OfferEveryPair(std::span<const double> parts, double wanted, const DividerBounds& bounds,
                    std::span<const uint32_t> quantities, Keeper& kept) {
  const auto beyond = [wanted](double actual) {
    return Quantity::kRising ? actual >= wanted : actual <= wanted;
  };
  const double lowTotal = bounds.Total.LowEdge();
  const double highTotal = bounds.Total.HighEdge();
  const double* const begin = parts.data();
  const double* const end = begin + parts.size();
  const auto [r2Begin, r2End] = RunWithin(begin, end, bounds.Bottom);
  // R1's own bound, a run of the list that the total's run is cut to.
  const auto [topBegin, topEnd] = RunWithin(begin, end, bounds.Top);
  const SweepInput in{begin, end, topBegin, topEnd, lowTotal, highTotal, wanted, quantities.data()};
  // Below some R2 even the smallest R1 the total allows lies past the
  // crossing, so those R2 give only poor pairs, each better than the one
  // before: met first, every one would be kept a moment and pushed out.
  // The sweep starts where the crossing lies inside the total's run and
  // comes back for them once the bar is low. Only the order changes.
  const double* const start = std::partition_point(r2Begin, r2End, [&](double bottom) {
    return lowTotal > bottom && beyond(Quantity::Of(lowTotal - bottom, bottom));
  });
  SweepBottoms<Quantity, Limited>(in, start, r2End, kept);
  // Of the R2 below the start, the smallest come no nearer the wanted
  // value than R2 over the low end of the totals, a bound that rises with
  // R2: those whose bound lies past the bar offer nothing, and a binary
  // search passes them over.
  const double* from = r2Begin;
  if constexpr (BoundedByTotal<Quantity>) {
    const double bar = kept.Bar();
    from = std::partition_point(r2Begin, start, [&](double bottom) {
      return wanted - Quantity::AtTotal(bottom, lowTotal) > bar;
    });
  }
  SweepBottoms<Quantity, Limited>(in, from, start, kept);
}

// The pairs nearest `center`, each value's pair chosen as for `wanted`.
template <class Quantity>
std::vector<DividerPair> BestPairsOf(std::span<const double> parts, double wanted, double center,
                                     const DividerBounds& bounds, int best,
                                     std::optional<double> impedance,
                                     std::span<const uint32_t> quantities) {
  const auto limit = static_cast<std::size_t>(best);
  const auto offerEveryPair = [&](auto& kept) {
    if (quantities.empty()) {
      OfferEveryPair<Quantity, false>(parts, center, bounds, quantities, kept);
    } else {
      OfferEveryPair<Quantity, true>(parts, center, bounds, quantities, kept);
    }
  };
  if (impedance) {
    DistinctBest kept(limit, center, *impedance, wanted);
    offerEveryPair(kept);
    return kept.BestFirst();
  }
  if (limit <= kMostFewBest) {
    FewBest<kMostFewBest> kept(limit);
    offerEveryPair(kept);
    return kept.BestFirst();
  }
  ManyBest kept(limit);
  offerEveryPair(kept);
  return kept.BestFirst();
}

std::string VoltsText(double volts) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, volts).ptr;
  return std::string(text, end) + " V";
}

}  // namespace

std::vector<DividerPair> BestDividerPairs(std::span<const double> parts, double ratio,
                                          const DividerBounds& bounds, int best,
                                          std::span<const uint32_t> quantities) {
  return BestPairs(parts, PairQuantity::DividerRatio, ratio, bounds, best, std::nullopt,
                   quantities);
}

std::vector<DividerPair> BestPairs(std::span<const double> parts, PairQuantity quantity,
                                   double wanted, const DividerBounds& bounds, int best,
                                   std::optional<double> impedance,
                                   std::span<const uint32_t> quantities) {
  return BestPairsNear(parts, quantity, wanted, wanted, bounds, best, impedance, quantities);
}

std::vector<DividerPair> BestPairsNear(std::span<const double> parts, PairQuantity quantity,
                                       double wanted, double center, const DividerBounds& bounds,
                                       int best, std::optional<double> impedance,
                                       std::span<const uint32_t> quantities) {
  if (!QuantityGoal(quantity, wanted).Ok() || !QuantityGoal(quantity, center).Ok() || best < 1) {
    return {};
  }
  if (impedance && !(*impedance > 0.0 && std::isfinite(*impedance))) return {};
  switch (quantity) {
    case PairQuantity::DividerRatio:
      return BestPairsOf<DividerQuantity>(parts, wanted, center, bounds, best, impedance,
                                          quantities);
    case PairQuantity::Gain:
      return BestPairsOf<GainQuantity>(parts, wanted, center, bounds, best, impedance, quantities);
    case PairQuantity::InvertingGain:
    case PairQuantity::R1OverR2:
      break;
  }
  return BestPairsOf<QuotientQuantity>(parts, wanted, center, bounds, best, impedance, quantities);
}

double MiddleImpedance(std::span<const double> parts, const OhmRange& total) {
  if (parts.empty()) return std::sqrt(total.Min * total.Max);
  const double low = std::max(total.Min, 2 * parts.front());
  const double high = std::min(total.Max, 2 * parts.back());
  return std::sqrt(low * high);
}

double PairValue(PairQuantity quantity, double r1, double r2) {
  switch (quantity) {
    case PairQuantity::DividerRatio:
      return DividerQuantity::Of(r1, r2);
    case PairQuantity::Gain:
      return GainQuantity::Of(r1, r2);
    case PairQuantity::InvertingGain:
    case PairQuantity::R1OverR2:
      break;
  }
  return QuotientQuantity::Of(r1, r2);
}

RatioSpread WorstCaseRatio(double r1, double r2, double tolerance) {
  const double low = 1.0 - tolerance;
  const double high = 1.0 + tolerance;
  return {r2 * low / (r1 * high + r2 * low), r2 * high / (r1 * low + r2 * high)};
}

RatioSpread WorstCase(PairQuantity quantity, double r1, double r2, double tolerance) {
  if (quantity == PairQuantity::DividerRatio) return WorstCaseRatio(r1, r2, tolerance);
  // Every other quantity rises with R1 and falls with R2.
  const double low = 1.0 - tolerance;
  const double high = 1.0 + tolerance;
  return {PairValue(quantity, r1 * low, r2 * high), PairValue(quantity, r1 * high, r2 * low)};
}

RatioSpread WorstCaseRatio(double r1, double r2, double r1Tolerance, double r2Tolerance) {
  const double r1Low = r1 * (1.0 - r1Tolerance), r1High = r1 * (1.0 + r1Tolerance);
  const double r2Low = r2 * (1.0 - r2Tolerance), r2High = r2 * (1.0 + r2Tolerance);
  return {r2Low / (r1High + r2Low), r2High / (r1Low + r2High)};
}

RatioSpread WorstCase(PairQuantity quantity, double r1, double r2, double r1Tolerance,
                      double r2Tolerance) {
  if (quantity == PairQuantity::DividerRatio) {
    return WorstCaseRatio(r1, r2, r1Tolerance, r2Tolerance);
  }
  return {PairValue(quantity, r1 * (1.0 - r1Tolerance), r2 * (1.0 + r2Tolerance)),
          PairValue(quantity, r1 * (1.0 + r1Tolerance), r2 * (1.0 - r2Tolerance))};
}

Parsed<DividerGoal> QuantityGoal(PairQuantity quantity, double wanted) {
  switch (quantity) {
    case PairQuantity::DividerRatio:
      return RatioGoal(wanted);
    case PairQuantity::Gain:
      if (!(wanted > 1.0 && std::isfinite(wanted))) {
        return Parsed<DividerGoal>::Bad("the gain must be finite and above 1 (G = 1 + R1/R2)");
      }
      break;
    case PairQuantity::InvertingGain:
      if (!(wanted > 0.0 && std::isfinite(wanted))) {
        return Parsed<DividerGoal>::Bad("the gain must be finite and above 0 (G = R1/R2)");
      }
      break;
    case PairQuantity::R1OverR2:
      if (!(wanted > 0.0 && std::isfinite(wanted))) {
        return Parsed<DividerGoal>::Bad("the ratio R1/R2 must be finite and above 0");
      }
      break;
  }
  return Parsed<DividerGoal>::Good({wanted, std::nullopt, quantity});
}

Parsed<DividerGoal> RatioGoal(double ratio) {
  if (!(ratio > 0.0 && ratio < 1.0)) {
    return Parsed<DividerGoal>::Bad(
        "the ratio must lie between 0 and 1 (the output over the input)");
  }
  return Parsed<DividerGoal>::Good({ratio, std::nullopt});
}

Parsed<DividerGoal> RegulatorGoal(double vout, double vref) {
  // The command line, the library and the module all ask here, so each
  // voltage is blamed for its own fault and every ratio let through is one
  // the divider solver takes.
  if (!(vref > 0.0)) return Parsed<DividerGoal>::Bad("the reference voltage must be above 0 V");
  if (!std::isfinite(vref)) {
    return Parsed<DividerGoal>::Bad("the reference voltage (" + VoltsText(vref) +
                                    ") must be finite");
  }
  if (!std::isfinite(vout)) {
    return Parsed<DividerGoal>::Bad("the output voltage (" + VoltsText(vout) + ") must be finite");
  }
  const double ratio = vref / vout;
  if (!(vout > vref) || !(ratio < 1.0)) {
    return Parsed<DividerGoal>::Bad("the output voltage (" + VoltsText(vout) +
                                    ") must be above the reference (" + VoltsText(vref) + ")");
  }
  // 1e200 V from 1e-200 V: a ratio that underflows is no ratio at all.
  if (!RatioGoal(ratio).Ok() || ratio < std::numeric_limits<double>::min()) {
    return Parsed<DividerGoal>::Bad("the output voltage (" + VoltsText(vout) +
                                    ") is too far above the reference (" + VoltsText(vref) +
                                    ") for a ratio");
  }
  return Parsed<DividerGoal>::Good({ratio, Regulator{vout, vref, vref, vref}});
}

Parsed<DividerGoal> RegulatorGoal(double vout, double vref, double vrefMin, double vrefMax) {
  Parsed<DividerGoal> goal = RegulatorGoal(vout, vref);
  if (!goal.Ok()) return goal;
  if (!(vrefMin > 0.0 && vrefMin <= vref && vref <= vrefMax && std::isfinite(vrefMax))) {
    return Parsed<DividerGoal>::Bad("the reference's range (" + VoltsText(vrefMin) + " to " +
                                    VoltsText(vrefMax) + ") must hold the reference (" +
                                    VoltsText(vref) + ")");
  }
  goal.Value.Feedback->VrefMin = vrefMin;
  goal.Value.Feedback->VrefMax = vrefMax;
  return goal;
}

std::string DividerProblem(std::span<const double> parts, const DividerGoal& goal,
                           const DividerBounds& bounds, int best, double tolerance,
                           const DividerStock& stock, std::optional<double> impedance) {
  if (Parsed<DividerGoal> checked = QuantityGoal(goal.Quantity, goal.Ratio); !checked.Ok()) {
    return checked.Error;
  }
  if (best < 1) return "the number of answers must be at least 1";
  if (impedance && !(*impedance > 0.0 && std::isfinite(*impedance))) {
    return "the impedance must be finite and above 0 ohms";
  }
  if (!(tolerance >= 0.0 && tolerance < 1.0)) {
    return "the tolerance must be at least 0 and below 100 %";
  }
  if (std::string problem = OhmRangeProblem(bounds.Total, "R1 + R2"); !problem.empty()) {
    return problem;
  }
  for (const auto& [bound, name] :
       {std::pair{&bounds.Top, "R1"}, std::pair{&bounds.Bottom, "R2"}}) {
    if (!*bound) continue;
    if (std::string problem = OhmRangeProblem(**bound, name); !problem.empty()) {
      return problem;
    }
  }
  // The binary searches need the order; a repeated value would list its
  // pairs twice.
  const bool ordered =
      std::adjacent_find(parts.begin(), parts.end(), std::greater_equal<>()) == parts.end();
  if (!ordered || (!parts.empty() && !(parts.front() > 0.0 && std::isfinite(parts.back())))) {
    return "the part list must be ascending, positive and hold each value once";
  }
  if (!parts.empty() &&
      !(kPartBounds.Contains(parts.front()) && kPartBounds.Contains(parts.back()))) {
    return "a part value must lie within " + std::string(kPartBoundsText);
  }
  if ((!stock.Tolerances.empty() && stock.Tolerances.size() != parts.size()) ||
      (!stock.Quantities.empty() && stock.Quantities.size() != parts.size())) {
    return "the stock's tolerances and quantities must be one per part";
  }
  for (const double t : stock.Tolerances) {
    if (!(t >= 0.0 && t < 1.0)) return "the tolerance must be at least 0 and below 100 %";
  }
  return {};
}

Parsed<std::vector<DividerAnswer>> SolveDivider(std::span<const double> parts,
                                                const DividerGoal& goal,
                                                const DividerBounds& bounds, int best,
                                                double tolerance, const DividerStock& stock,
                                                std::optional<double> impedance) {
  return SolveDividerNear(parts, goal, goal.Ratio, bounds, best, tolerance, stock, impedance);
}

Parsed<std::vector<DividerAnswer>> SolveDividerNear(std::span<const double> parts,
                                                    const DividerGoal& goal, double center,
                                                    const DividerBounds& bounds, int best,
                                                    double tolerance, const DividerStock& stock,
                                                    std::optional<double> impedance) {
  using Answers = Parsed<std::vector<DividerAnswer>>;
  if (std::string problem = DividerProblem(parts, goal, bounds, best, tolerance, stock, impedance);
      !problem.empty()) {
    return Answers::Bad(problem);
  }
  const auto toleranceOf = [&](double part) {
    const auto at = std::lower_bound(parts.begin(), parts.end(), part);
    return stock.Tolerances[static_cast<std::size_t>(at - parts.begin())];
  };
  const std::vector<DividerPair> pairs = BestPairsNear(parts, goal.Quantity, goal.Ratio, center,
                                                       bounds, best, impedance, stock.Quantities);
  std::vector<DividerAnswer> answers;
  answers.reserve(pairs.size());
  for (const DividerPair& pair : pairs) {
    const RatioSpread spread = stock.Tolerances.empty()
                                   ? WorstCase(goal.Quantity, pair.R1, pair.R2, tolerance)
                                   : WorstCase(goal.Quantity, pair.R1, pair.R2,
                                               toleranceOf(pair.R1), toleranceOf(pair.R2));
    answers.push_back(AnswerFor(goal, pair.R1, pair.R2, pair.Ratio, spread));
  }
  return Answers::Good(std::move(answers));
}

DividerAnswer AnswerFor(const DividerGoal& goal, double r1, double r2, double value,
                        RatioSpread spread) {
  DividerAnswer a;
  a.R1 = r1;
  a.R2 = r2;
  a.Ratio = value;
  a.Error = goal.Ratio - value;
  a.ErrorPercent = a.Error * 100.0 / goal.Ratio;
  a.MinRatio = spread.Min;
  a.MaxRatio = spread.Max;
  if (goal.Feedback) {
    const Regulator& feedback = *goal.Feedback;
    a.Vout = VoutFigures{feedback.Vout, feedback.Vref * (1.0 + r1 / r2),
                         feedback.VrefMin / spread.Max, feedback.VrefMax / spread.Min};
  }
  return a;
}

}  // namespace ohmpair
