// The divider solver: every pair in the bounds tried, the best kept, the worst cases worked out.
#include "solver/divider.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <string>

namespace ohmpair {

namespace {

struct Candidate {
  double Error;  // |wanted - ratio|
  double Total;
  DividerPair Pair;
};

// The answer order: closer first, then the smaller total, then the smaller
// R1. Two distinct pairs never compare equal: with the same total the
// smaller R1 decides, and the same R1 and total mean the same R2.
bool Before(const Candidate& a, const Candidate& b) {
  if (a.Error != b.Error) return a.Error < b.Error;
  if (a.Total != b.Total) return a.Total < b.Total;
  return a.Pair.R1 < b.Pair.R1;
}

// The best `limit` candidates seen so far; its top is the worst of them,
// the one a newcomer has to beat.
class BestSoFar {
 public:
  explicit BestSoFar(std::size_t limit) : limit_(limit) {}

  bool Full() const { return heap_.size() == limit_; }
  double WorstError() const { return heap_.top().Error; }

  void Offer(const Candidate& c) {
    if (!Full()) {
      heap_.push(c);
    } else if (Before(c, heap_.top())) {
      heap_.pop();
      heap_.push(c);
    }
  }

  std::vector<DividerPair> BestFirst() {
    std::vector<Candidate> all;
    all.reserve(heap_.size());
    for (; !heap_.empty(); heap_.pop()) all.push_back(heap_.top());
    std::reverse(all.begin(), all.end());
    std::vector<DividerPair> pairs;
    pairs.reserve(all.size());
    for (const Candidate& c : all) pairs.push_back(c.Pair);
    return pairs;
  }

 private:
  struct After {
    bool operator()(const Candidate& a, const Candidate& b) const { return Before(a, b); }
  };
  std::size_t limit_;
  std::priority_queue<Candidate, std::vector<Candidate>, After> heap_;
};

std::string VoltsText(double volts) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, volts).ptr;
  return std::string(text, end) + " V";
}

}  // namespace

std::vector<DividerPair> BestDividerPairs(std::span<const double> parts, double ratio,
                                          const DividerBounds& bounds, int best,
                                          std::span<const uint32_t> quantities) {
  if (!(ratio > 0.0 && ratio < 1.0) || best < 1) return {};
  BestSoFar kept(static_cast<std::size_t>(best));
  bool single = false;  // whether R2 is a part there is one of
  const auto offer = [&](double r1, double r2) {
    // Passed over, not an end of the walk: the pairs beyond may still do.
    if (single && r1 == r2) return true;
    const double actual = DividerRatio(r1, r2);
    const Candidate c{std::fabs(ratio - actual), r1 + r2, {r1, r2, actual}};
    // Along either side of the crossing the computed error never falls
    // (the rounded sum and quotient are monotonic in R1), so once a
    // candidate is worse than the worst kept, the rest of that side is too.
    if (kept.Full() && c.Error > kept.WorstError()) return false;
    kept.Offer(c);
    return true;
  };
  const double lowTotal = bounds.Total.LowEdge();
  const double highTotal = bounds.Total.HighEdge();
  for (const double& r2 : parts) {
    if (bounds.Bottom && !bounds.Bottom->Contains(r2)) continue;
    single = !quantities.empty() && quantities[static_cast<std::size_t>(&r2 - parts.data())] < 2;
    // The R1 that keep the total in bounds form one run of the list; the
    // sums are compared as computed, so no pair at an edge is lost.
    const auto first = std::partition_point(parts.begin(), parts.end(),
                                            [&](double r1) { return r1 + r2 < lowTotal; });
    const auto last =
        std::partition_point(first, parts.end(), [&](double r1) { return r1 + r2 <= highTotal; });
    // The crossing is placed by the ratio as computed rather than by the
    // ideal R1 = R2 (1 - r) / r, whose own rounding could put it one off.
    const auto crossing =
        std::partition_point(first, last, [&](double r1) { return DividerRatio(r1, r2) > ratio; });
    for (auto r1 = crossing; r1 != first && offer(*(r1 - 1), r2); --r1) {
    }
    for (auto r1 = crossing; r1 != last && offer(*r1, r2); ++r1) {
    }
  }
  return kept.BestFirst();
}

RatioSpread WorstCaseRatio(double r1, double r2, double tolerance) {
  const double low = 1.0 - tolerance;
  const double high = 1.0 + tolerance;
  return {r2 * low / (r1 * high + r2 * low), r2 * high / (r1 * low + r2 * high)};
}

RatioSpread WorstCaseRatio(double r1, double r2, double r1Tolerance, double r2Tolerance) {
  const double r1Low = r1 * (1.0 - r1Tolerance), r1High = r1 * (1.0 + r1Tolerance);
  const double r2Low = r2 * (1.0 - r2Tolerance), r2High = r2 * (1.0 + r2Tolerance);
  return {r2Low / (r1High + r2Low), r2High / (r1Low + r2High)};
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

Parsed<std::vector<DividerAnswer>> SolveDivider(std::span<const double> parts,
                                                const DividerGoal& goal,
                                                const DividerBounds& bounds, int best,
                                                double tolerance, const DividerStock& stock) {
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
  if ((!stock.Tolerances.empty() && stock.Tolerances.size() != parts.size()) ||
      (!stock.Quantities.empty() && stock.Quantities.size() != parts.size())) {
    return Answers::Bad("the stock's tolerances and quantities must be one per part");
  }
  for (const double t : stock.Tolerances) {
    if (!(t >= 0.0 && t < 1.0))
      return Answers::Bad("the tolerance must be at least 0 and below 100 %");
  }
  const auto toleranceOf = [&](double part) {
    if (stock.Tolerances.empty()) return tolerance;
    const auto at = std::lower_bound(parts.begin(), parts.end(), part);
    return stock.Tolerances[static_cast<std::size_t>(at - parts.begin())];
  };
  std::vector<DividerAnswer> answers;
  for (const DividerPair& pair :
       BestDividerPairs(parts, goal.Ratio, bounds, best, stock.Quantities)) {
    DividerAnswer a;
    a.R1 = pair.R1;
    a.R2 = pair.R2;
    a.Ratio = pair.Ratio;
    a.Error = goal.Ratio - pair.Ratio;
    a.ErrorPercent = a.Error * 100.0 / goal.Ratio;
    const RatioSpread spread =
        stock.Tolerances.empty()
            ? WorstCaseRatio(pair.R1, pair.R2, tolerance)
            : WorstCaseRatio(pair.R1, pair.R2, toleranceOf(pair.R1), toleranceOf(pair.R2));
    a.MinRatio = spread.Min;
    a.MaxRatio = spread.Max;
    if (goal.Feedback) {
      const Regulator& feedback = *goal.Feedback;
      a.Vout = VoutFigures{feedback.Vout, feedback.Vref * (1.0 + pair.R1 / pair.R2),
                           feedback.VrefMin / spread.Max, feedback.VrefMax / spread.Min};
    }
    answers.push_back(a);
  }
  return Answers::Good(std::move(answers));
}

}  // namespace ohmpair
