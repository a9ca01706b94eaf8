// The divider solver: every pair in the bounds tried, the best kept, the worst cases worked out.
#include "solver/divider.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <string>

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
    for (std::size_t i = 0; i < limit_ && std::isfinite(kept_[i].Error); ++i) {
      pairs.push_back(kept_[i].Pair);
    }
    return pairs;
  }

 private:
  std::size_t limit_;
  std::array<Candidate, Places> kept_;
};

// The same for a K in the thousands, where moving the array would cost
// more than the heap; its top is the worst kept.
class ManyBest {
 public:
  explicit ManyBest(std::size_t limit) : limit_(limit) {}

  double Bar() const { return bar_; }

  void Offer(const Candidate& c) {
    if (heap_.size() < limit_) {
      heap_.push(c);
    } else if (Before(c, heap_.top())) {
      heap_.pop();
      heap_.push(c);
    } else {
      return;
    }
    if (heap_.size() == limit_) bar_ = heap_.top().Error;
  }

  std::vector<DividerPair> BestFirst() {
    std::vector<DividerPair> pairs(heap_.size());
    for (auto slot = pairs.rbegin(); !heap_.empty(); heap_.pop()) *slot++ = heap_.top().Pair;
    return pairs;
  }

 private:
  struct After {
    bool operator()(const Candidate& a, const Candidate& b) const { return Before(a, b); }
  };
  std::size_t limit_;
  double bar_ = std::numeric_limits<double>::infinity();
  std::priority_queue<Candidate, std::vector<Candidate>, After> heap_;
};

constexpr std::size_t kMostFewBest = 32;

// The quantity a divider is ranked by: it falls as R1 grows.
struct DividerQuantity {
  static constexpr bool kRising = false;
  static double Of(double r1, double r2) { return DividerRatio(r1, r2); }
};

// Every pair in the bounds, offered to `kept` in an order that lets most
// of them go untried. For each R2, ascending, three places in the list:
// the first R1 whose total reaches the bounds' low end, the first past
// their high end, and the crossing, the first R1 whose quantity lies at or
// beyond the wanted value. The first two only fall as R2 grows, and the
// crossing only rises in exact arithmetic, so each starts where it was for
// the R2 before and walks, which makes the whole pass one sweep of the
// list. Every place is still found as computed (the walks go both ways
// when rounding says so), so no pair at an edge is lost. From the crossing
// the search walks outward on both sides until a pair cannot be kept.
template <class Quantity, class Keeper>
void OfferEveryPair(std::span<const double> parts, double wanted, const DividerBounds& bounds,
                    Keeper& kept) {
  const auto beyond = [wanted](double actual) {
    return Quantity::kRising ? actual >= wanted : actual <= wanted;
  };
  const auto offer = [&](double r1, double r2) {
    const double actual = Quantity::Of(r1, r2);
    const double error = std::fabs(wanted - actual);
    // Along either side of the crossing the computed error never falls
    // (the rounded sum and quotient are monotonic in R1), so once a
    // candidate is worse than the worst kept, the rest of that side is too.
    if (error > kept.Bar()) return false;
    kept.Offer({error, r1 + r2, {r1, r2, actual}});
    return true;
  };
  const double lowTotal = bounds.Total.LowEdge();
  const double highTotal = bounds.Total.HighEdge();
  const double* const begin = parts.data();
  const double* const end = begin + parts.size();
  const double* r2 = begin;
  const double* r2End = end;
  if (bounds.Bottom) {
    const OhmRange& bottom = *bounds.Bottom;
    r2 = std::partition_point(begin, end, [&](double v) { return v < bottom.LowEdge(); });
    r2End = std::partition_point(r2, end, [&](double v) { return v <= bottom.HighEdge(); });
  }
  if (r2 == r2End) return;
  const double* low =
      std::partition_point(begin, end, [&](double r1) { return r1 + *r2 < lowTotal; });
  const double* high =
      std::partition_point(low, end, [&](double r1) { return r1 + *r2 <= highTotal; });
  const double* crossing = low;
  for (; r2 != r2End; ++r2) {
    const double bottom = *r2;
    // No R1 fits under the high end, nor will for a larger R2.
    if (begin == end || *begin + bottom > highTotal) break;
    while (low != begin && *(low - 1) + bottom >= lowTotal) --low;
    while (high != begin && *(high - 1) + bottom > highTotal) --high;
    if (low == high) continue;
    crossing = std::clamp(crossing, low, high);
    while (crossing != high && !beyond(Quantity::Of(*crossing, bottom))) ++crossing;
    while (crossing != low && beyond(Quantity::Of(*(crossing - 1), bottom))) --crossing;
    for (const double* r1 = crossing; r1 != low && offer(*(r1 - 1), bottom); --r1) {
    }
    for (const double* r1 = crossing; r1 != high && offer(*r1, bottom); ++r1) {
    }
  }
}

template <class Quantity>
std::vector<DividerPair> BestPairsOf(std::span<const double> parts, double wanted,
                                     const DividerBounds& bounds, int best) {
  const auto limit = static_cast<std::size_t>(best);
  if (limit <= kMostFewBest) {
    FewBest<kMostFewBest> kept(limit);
    OfferEveryPair<Quantity>(parts, wanted, bounds, kept);
    return kept.BestFirst();
  }
  ManyBest kept(limit);
  OfferEveryPair<Quantity>(parts, wanted, bounds, kept);
  return kept.BestFirst();
}

std::string VoltsText(double volts) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, volts).ptr;
  return std::string(text, end) + " V";
}

}  // namespace

std::vector<DividerPair> BestDividerPairs(std::span<const double> parts, double ratio,
                                          const DividerBounds& bounds, int best) {
  if (!(ratio > 0.0 && ratio < 1.0) || best < 1) return {};
  return BestPairsOf<DividerQuantity>(parts, ratio, bounds, best);
}

RatioSpread WorstCaseRatio(double r1, double r2, double tolerance) {
  const double low = 1.0 - tolerance;
  const double high = 1.0 + tolerance;
  return {r2 * low / (r1 * high + r2 * low), r2 * high / (r1 * low + r2 * high)};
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
  return Parsed<DividerGoal>::Good({ratio, Regulator{vout, vref}});
}

Parsed<std::vector<DividerAnswer>> SolveDivider(std::span<const double> parts,
                                                const DividerGoal& goal,
                                                const DividerBounds& bounds, int best,
                                                double tolerance) {
  using Answers = Parsed<std::vector<DividerAnswer>>;
  if (!(goal.Ratio > 0.0 && goal.Ratio < 1.0)) return Answers::Bad(RatioGoal(goal.Ratio).Error);
  if (best < 1) return Answers::Bad("the number of answers must be at least 1");
  if (!(tolerance >= 0.0 && tolerance < 1.0)) {
    return Answers::Bad("the tolerance must be at least 0 and below 100 %");
  }
  if (std::string problem = OhmRangeProblem(bounds.Total, "R1 + R2"); !problem.empty()) {
    return Answers::Bad(problem);
  }
  if (bounds.Bottom) {
    if (std::string problem = OhmRangeProblem(*bounds.Bottom, "R2"); !problem.empty()) {
      return Answers::Bad(problem);
    }
  }
  // The binary searches need the order; a repeated value would list its
  // pairs twice.
  const bool ordered =
      std::adjacent_find(parts.begin(), parts.end(), std::greater_equal<>()) == parts.end();
  if (!ordered || (!parts.empty() && !(parts.front() > 0.0 && std::isfinite(parts.back())))) {
    return Answers::Bad("the part list must be ascending, positive and hold each value once");
  }
  if (!parts.empty() &&
      !(kPartBounds.Contains(parts.front()) && kPartBounds.Contains(parts.back()))) {
    return Answers::Bad("a part value must lie within " + std::string(kPartBoundsText));
  }
  std::vector<DividerAnswer> answers;
  for (const DividerPair& pair : BestDividerPairs(parts, goal.Ratio, bounds, best)) {
    DividerAnswer a;
    a.R1 = pair.R1;
    a.R2 = pair.R2;
    a.Ratio = pair.Ratio;
    a.Error = goal.Ratio - pair.Ratio;
    a.ErrorPercent = a.Error * 100.0 / goal.Ratio;
    const RatioSpread spread = WorstCaseRatio(pair.R1, pair.R2, tolerance);
    a.MinRatio = spread.Min;
    a.MaxRatio = spread.Max;
    if (goal.Feedback) {
      const double vref = goal.Feedback->Vref;
      a.Vout = VoutFigures{goal.Feedback->Vout, vref * (1.0 + pair.R1 / pair.R2), vref / spread.Max,
                           vref / spread.Min};
    }
    answers.push_back(a);
  }
  return Answers::Good(std::move(answers));
}

}  // namespace ohmpair
