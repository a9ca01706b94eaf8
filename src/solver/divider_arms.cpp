// Dividers of network arms: each split of the parts tried by a look-up of one arm per other arm.
#include "solver/divider_arms.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "solver/best_heap.h"
#include "solver/distinct_values.h"
#include "solver/network_band.h"
#include "values/parts.h"

namespace ohmpair {

namespace {

using Arm = DividerArms::Arm;

struct Candidate {
  double Error = 0.0;  // |wanted - Value|
  double Total = 0.0;  // R1Total + R2Total
  NetworkDivider Divider;
};

// The documented order. The texts come last and are rarely reached (only
// dividers whose totals all agree), so they are made only then.
bool Before(const Candidate& a, const Candidate& b) {
  if (a.Error != b.Error) return a.Error < b.Error;
  const int aParts = a.Divider.Resistors(), bParts = b.Divider.Resistors();
  if (aParts != bParts) return aParts < bParts;
  if (a.Total != b.Total) return a.Total < b.Total;
  if (a.Divider.R1Total != b.Divider.R1Total) return a.Divider.R1Total < b.Divider.R1Total;
  if (a.Divider.R2Total != b.Divider.R2Total) return a.Divider.R2Total < b.Divider.R2Total;
  if (a.Divider.R1 != b.Divider.R1) {
    return NetworkText(a.Divider.R1) < NetworkText(b.Divider.R1);
  }
  return NetworkText(a.Divider.R2) < NetworkText(b.Divider.R2);
}

// The same with the errors taken against `goal`: a search about another
// value than the goal chooses each value's divider as the goal's own
// search would (the errors are worked out alike, so for the goal itself
// it is Before). Met only where two lie equally near the impedance.
bool BeforeFor(const Candidate& a, const Candidate& b, double goal) {
  Candidate x = a, y = b;
  x.Error = std::fabs(goal - a.Divider.Value);
  y.Error = std::fabs(goal - b.Divider.Value);
  return Before(x, y);
}

struct InAnswerOrder {
  bool operator()(const Candidate& a, const Candidate& b) const { return Before(a, b); }
};

// The K best in the documented order.
class NominalKeeper : public BestHeap<Candidate, InAnswerOrder> {
 public:
  using BestHeap::BestHeap;

  std::vector<NetworkDivider> BestFirst() {
    std::vector<NetworkDivider> best;
    for (const Candidate& c : TakeBestFirst()) best.push_back(c.Divider);
    return best;
  }

  // Whether no divider of this many parts can be kept any more: the K
  // kept all meet the goal exactly with fewer, and one of more parts
  // ranks below them even when it meets it too.
  bool Closed(int parts) const {
    const Candidate* worst = Worst();
    return worst != nullptr && worst->Error == 0.0 && worst->Divider.Resistors() < parts;
  }
};

// Where each value is among the kept: open addressing over the values'
// bits, a vector of slots, as a node a value would cost an allocation on
// a path met thousands of times a search.
class ValueSlots {
 public:
  // The place of the value, and whether it was new (then given `index`).
  std::pair<std::uint32_t*, bool> TryEmplace(double value, std::uint32_t index) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = SlotOf(value) & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.Value == value) return {&slot.Index, false};
      if (slot.Value == kEmpty) {
        slot = {value, index};
        ++count_;
        return {&slot.Index, true};
      }
    }
  }

  void Clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    count_ = 0;
  }

 private:
  static constexpr double kEmpty = 0.0;  // no value: every value is positive
  struct Slot {
    double Value = kEmpty;
    std::uint32_t Index = 0;
  };

  static std::size_t SlotOf(double value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    return static_cast<std::size_t>((bits ^ (bits >> 32)) * 0x9E3779B97F4A7C15ULL >> 20);
  }

  void Grow() {
    std::vector<Slot> old(std::max<std::size_t>(64, 2 * slots_.size()));
    old.swap(slots_);
    count_ = 0;
    for (const Slot& slot : old) {
      if (slot.Value != kEmpty) TryEmplace(slot.Value, slot.Index);
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

// One divider per distinct value, the one whose total lies nearest the
// impedance: the dividers are kept while their error may still be among
// the best distinct values, and grouped at the end (as BestPairs does for
// pairs).
class DistinctKeeper {
 public:
  DistinctKeeper(std::size_t limit, double wanted, double impedance, double goal)
      : limit_(limit), impedance_(impedance), goal_(goal), bar_(limit, wanted) {}

  double Bar() const { return bar_.Bar(); }

  void Offer(const Candidate& c) {
    if (c.Error > Bar()) return;
    // One value met again (networks give many a scale of it) keeps only
    // the divider the grouping would choose of the two: the same value
    // is always in the same group.
    const auto [at, fresh] =
        byValue_.TryEmplace(c.Divider.Value, static_cast<std::uint32_t>(kept_.size()));
    if (!fresh) {
      // Nearer, with the kept one's distance as worked out when it came.
      Candidate& other = kept_[*at];
      const int parts = c.Divider.Resistors(), otherParts = other.Divider.Resistors();
      if (parts != otherParts) {
        if (parts < otherParts) {
          other = c;
          distances_[*at] = ImpedanceDistance(c.Total, impedance_);
        }
        return;
      }
      const double d = ImpedanceDistance(c.Total, impedance_);
      if (d < distances_[*at] || (d == distances_[*at] && Before(c, other))) {
        other = c;
        distances_[*at] = d;
      }
      return;
    }
    kept_.push_back(c);
    distances_.push_back(ImpedanceDistance(c.Total, impedance_));
    bar_.Note(c.Error, c.Divider.Value);
    if (kept_.size() > prune_) {
      std::size_t to = 0;
      for (std::size_t i = 0; i < kept_.size(); ++i) {
        if (kept_[i].Error > Bar()) continue;
        kept_[to] = kept_[i];
        distances_[to++] = distances_[i];
      }
      kept_.resize(to);
      distances_.resize(to);
      byValue_.Clear();
      for (std::size_t i = 0; i < kept_.size(); ++i) {
        byValue_.TryEmplace(kept_[i].Divider.Value, static_cast<std::uint32_t>(i));
      }
      prune_ = std::max(prune_, 2 * kept_.size());
    }
  }

  // One divider per value never closes a size: a value already kept is
  // but one of the K.
  static bool Closed(int /*parts*/) { return false; }

  std::vector<NetworkDivider> BestFirst() {
    std::erase_if(kept_, [&](const Candidate& k) { return k.Error > Bar(); });
    std::sort(kept_.begin(), kept_.end(), [](const Candidate& a, const Candidate& b) {
      if (a.Divider.Value != b.Divider.Value) return a.Divider.Value < b.Divider.Value;
      return Before(a, b);
    });
    std::vector<Candidate> chosen;
    for (std::size_t i = 0; i < kept_.size();) {
      const Candidate* nearest = &kept_[i];
      std::size_t j = i + 1;
      for (; j < kept_.size() && SameValue(kept_[j - 1].Divider.Value, kept_[j].Divider.Value);
           ++j) {
        if (Nearer(kept_[j], *nearest)) nearest = &kept_[j];
      }
      chosen.push_back(*nearest);
      i = j;
    }
    std::sort(chosen.begin(), chosen.end(), Before);
    if (chosen.size() > limit_) chosen.resize(limit_);
    std::vector<NetworkDivider> result;
    result.reserve(chosen.size());
    for (const Candidate& c : chosen) result.push_back(c.Divider);
    return result;
  }

 private:
  // Of two dividers of one value, the one the grouping keeps: the one of
  // fewer parts (no one builds of three what two give), then the scale
  // nearest the impedance.
  bool Nearer(const Candidate& a, const Candidate& b) const {
    const int aParts = a.Divider.Resistors(), bParts = b.Divider.Resistors();
    if (aParts != bParts) return aParts < bParts;
    const double da = ImpedanceDistance(a.Total, impedance_);
    const double db = ImpedanceDistance(b.Total, impedance_);
    return da < db || (da == db && BeforeFor(a, b, goal_));
  }

  std::size_t limit_;
  double impedance_;
  double goal_;      // what the choice of a value's divider reads the errors against
  DistinctBar bar_;  // the errors of the best distinct values so far
  std::size_t prune_ = 256;
  std::vector<Candidate> kept_;
  std::vector<double> distances_;  // beside kept_, ImpedanceDistance of each
  ValueSlots byValue_;             // where each value is in kept_
};

// Totals met on the way are worked out as a look-up sees them (a part
// beside a network's total), which can differ from NetworkTotal by an ulp
// or so: the walks and the ranges allow this much, relatively, and every
// divider offered is worked out again exactly.
constexpr double kWalkSlack = 1e-9;

Network Single(double ohms) { return {NetworkShape::One, {ohms, 0, 0, 0}}; }

// A positive double's bits rise with its value: their top (the exponent
// and the first mantissa bits) name a bucket of a few totals each.
constexpr int kBucketShift = 40;
std::uint64_t BucketOf(double ohms) { return std::bit_cast<std::uint64_t>(ohms) >> kBucketShift; }

// Which dividers of a walk are offered: the nearest on each side of the
// crossing, all but those, or all.
enum class Visits : uint8_t { Nearest, Rest, All };

// How a part joins a network of two into an arm of three.
enum class Join : uint8_t { Series, Parallel };

template <class Keeper>
class Search {
 public:
  // wanted: the value searched about; goal: what a value's divider is
  // chosen for (see BestPairsNear).
  Search(const DividerArms& arms, PairQuantity quantity, double goal, double wanted,
         const DividerBounds& bounds, std::span<const uint32_t> quantities, Keeper& kept,
         std::size_t best, std::optional<double> impedance)
      : arms_(arms),
        quantity_(quantity),
        wanted_(wanted),
        bounds_(bounds),
        quantities_(quantities),
        kept_(kept),
        totalLow_(bounds.Total.LowEdge()),
        totalHigh_(bounds.Total.HighEdge()),
        best_(best),
        impedance_(impedance),
        goal_(goal) {}

  void Run() {
    const std::span<const Arm> singles = arms_.Singles();
    const std::span<const Arm> doubles = arms_.Doubles();
    const int most = arms_.Resistors();
    // Each split of the parts between the arms, the arm of fewer parts
    // fixed and the other looked up.
    const std::span<const double> parts = arms_.Parts();
    const std::span<const double> totals = arms_.DoubleTotals();
    // The nearest dividers of the cheap splits first, so that the bar is
    // low before any walk goes far; BestPairs' answers leave it low
    // enough that a sampling pass costs more than it saves.
    const bool swept = OfferBestPairs();
    const std::array<Visits, 2> passes{swept ? Visits::All : Visits::Nearest, Visits::Rest};
    for (const Visits visits : std::span(passes).first(swept ? 1 : 2)) {
      if (!swept) {
        for (const Arm& r2 : singles) WalkTable(r2, true, singles, parts, false, visits);
      }
      if (most < 3 || kept_.Closed(3)) continue;
      for (const Arm& r1 : singles) WalkTable(r1, false, doubles, totals, true, visits);
      for (const Arm& r2 : singles) WalkTable(r2, true, doubles, totals, true, visits);
    }
    if (most >= 4 && !kept_.Closed(4)) {
      SweepDoubles();
      for (const Arm& r1 : singles) WalkTriples(r1, false);
      for (const Arm& r2 : singles) WalkTriples(r2, true);
    }
    // The pairs left out may still count: walk them all, as without the
    // sweep (a divider offered again changes nothing).
    if (swept && !PairsLeftOutBeyondBar()) {
      for (const Arm& r2 : singles) WalkTable(r2, true, singles, parts, false);
    }
  }

 private:
  // Dividers of one part an arm are what BestPairs ranks, in the same
  // order (their part counts agree), each value grouped and placed at its
  // scale as the keepers do: of them only the K it answers can be among
  // the K best, one sweep of the parts in place of a walk per part. With
  // one divider per value, a value it leaves out has no divider of two
  // parts left to stand for it, so one of three parts of that value a few
  // ulps nearer the goal could slip in: PairsLeftOutBeyondBar says when
  // that cannot be. BestPairs knows no quantity of 0 (a library caller's):
  // then the walks.
  bool OfferBestPairs() {
    if (std::find(quantities_.begin(), quantities_.end(), 0U) != quantities_.end()) return false;
    const std::vector<DividerPair> pairs =
        BestPairsNear(arms_.Parts(), quantity_, goal_, wanted_, bounds_, static_cast<int>(best_),
                      impedance_, quantities_);
    for (const DividerPair& pair : pairs) {
      Offer(Single(pair.R1), pair.R1, pair.R2, PairValue(quantity_, pair.R1, pair.R2),
            Arm{pair.R2, Single(pair.R2)}, true);
    }
    pairsLeftOut_ = pairs.size() == best_;
    if (pairsLeftOut_) lastPairError_ = std::fabs(wanted_ - pairs.back().Ratio);
    return true;
  }

  // Whether every divider of two parts BestPairs left out has an error
  // well past the bar, far beyond the few ulps by which dividers of one
  // value differ: then none of them, nor any divider grouped with one,
  // is among the K best.
  bool PairsLeftOutBeyondBar() const {
    if (!impedance_ || !pairsLeftOut_) return true;
    const double bar = kept_.Bar();
    return lastPairError_ > bar + kWalkSlack * (std::fabs(wanted_) + bar);
  }

  double Error(double r1, double r2) const {
    return std::fabs(wanted_ - PairValue(quantity_, r1, r2));
  }

  // The other arm's total that gives the wanted value exactly.
  double Need(double fixed, bool fixedIsR2) const {
    switch (quantity_) {
      case PairQuantity::DividerRatio:
        return fixedIsR2 ? fixed * (1.0 - wanted_) / wanted_ : fixed * wanted_ / (1.0 - wanted_);
      case PairQuantity::Gain:
        return fixedIsR2 ? fixed * (wanted_ - 1.0) : fixed / (wanted_ - 1.0);
      case PairQuantity::InvertingGain:
      case PairQuantity::R1OverR2:
        break;
    }
    return fixedIsR2 ? fixed * wanted_ : fixed / wanted_;
  }

  // Whether a walk past an arm of this total can stop: along either side
  // of the crossing the error never falls, so none beyond can be kept.
  bool Past(double walkedTotal, double fixed, bool fixedIsR2) const {
    const double bar = kept_.Bar();
    const double error = fixedIsR2 ? Error(walkedTotal, fixed) : Error(fixed, walkedTotal);
    return error > bar + kWalkSlack * (std::fabs(wanted_) + bar);
  }

  // The totals the walked arm may have beside a fixed one, a little wide;
  // none when the fixed arm's own bound shuts it out (Offer would refuse
  // every divider of it, and with a goal the bounds keep out of reach the
  // bar lets nearly every one into the window).
  std::pair<double, double> WalkedRange(double fixed, bool fixedIsR2) const {
    const std::optional<OhmRange>& fixedOwn = fixedIsR2 ? bounds_.Bottom : bounds_.Top;
    if (fixedOwn && !fixedOwn->Contains(fixed)) return {1.0, 0.0};
    double low = totalLow_ - fixed;
    double high = totalHigh_ - fixed;
    const std::optional<OhmRange>& own = fixedIsR2 ? bounds_.Top : bounds_.Bottom;
    if (own) {
      low = std::max(low, own->LowEdge());
      high = std::min(high, own->HighEdge());
    }
    return {low - kWalkSlack * std::fabs(low), high + kWalkSlack * std::fabs(high)};
  }

  // Every quantity is a function of R1 / R2 alone: the bar, as it is now
  // (it only falls), lets in a window of R1 / R2, made a little wide, and
  // worked out once a bar, as thousands of walks ask it of each.
  void NoteBar() {
    const double bar = kept_.Bar();
    if (bar == reachBar_) return;
    reachBar_ = bar;
    const double reach = bar + kWalkSlack * (std::fabs(wanted_) + bar);
    const double below = wanted_ - reach, above = wanted_ + reach;
    constexpr double kNone = std::numeric_limits<double>::infinity();
    double low = 0.0, high = kNone;
    switch (quantity_) {
      case PairQuantity::DividerRatio:  // R2 / (R1 + R2) falls as R1 / R2 rises
        if (above < 1.0) low = (1.0 - above) / above;
        if (below > 0.0) high = (1.0 - below) / below;
        break;
      case PairQuantity::Gain:
        if (below > 1.0) low = below - 1.0;
        high = above - 1.0;
        break;
      case PairQuantity::InvertingGain:
      case PairQuantity::R1OverR2:
        if (below > 0.0) low = below;
        high = above;
        break;
    }
    quotientLow_ = low * (1 - kWalkSlack);
    quotientHigh_ = high * (1 + kWalkSlack);
  }

  // The walked arm's totals that the bar lets in beside a fixed one.
  std::pair<double, double> BarWindow(double fixed, bool fixedIsR2) {
    NoteBar();
    if (fixedIsR2) return {fixed * quotientLow_, fixed * quotientHigh_};
    return {fixed / quotientHigh_, fixed / quotientLow_};
  }

  // WalkedRange cut to BarWindow.
  std::pair<double, double> KeptRange(double fixed, bool fixedIsR2) {
    const std::pair<double, double> range = WalkedRange(fixed, fixedIsR2);
    const std::pair<double, double> window = BarWindow(fixed, fixedIsR2);
    return {std::max(range.first, window.first), std::min(range.second, window.second)};
  }

  void Offer(const Network& walked, double walkedTotal, const Arm& fixed, bool fixedIsR2) {
    const double r1 = fixedIsR2 ? walkedTotal : fixed.Total;
    const double r2 = fixedIsR2 ? fixed.Total : walkedTotal;
    Offer(walked, r1, r2, PairValue(quantity_, r1, r2), fixed, fixedIsR2);
  }

  // The same, the value already worked out.
  void Offer(const Network& walked, double r1, double r2, double value, const Arm& fixed,
             bool fixedIsR2) {
    const double error = std::fabs(wanted_ - value);
    if (error > kept_.Bar()) return;
    if (!bounds_.Total.Contains(r1 + r2)) return;
    if (bounds_.Top && !bounds_.Top->Contains(r1)) return;
    if (bounds_.Bottom && !bounds_.Bottom->Contains(r2)) return;
    // Passed over like a divider out of bounds: the walk goes on.
    if (!quantities_.empty() && !InStock(walked, fixed.Net)) return;
    NetworkDivider d{fixedIsR2 ? walked : fixed.Net, fixedIsR2 ? fixed.Net : walked, r1, r2, value};
    kept_.Offer({error, r1 + r2, d});
  }

  // Whether the stock has every part of both arms as often as they use it.
  bool InStock(const Network& a, const Network& b) const {
    std::array<double, 2 * kMaxNetworkResistors> used{};
    std::size_t count = 0;
    for (const Network* net : {&a, &b}) {
      for (const double v : net->UsedValues()) used[count++] = v;
    }
    const std::span<const double> parts = arms_.Parts();
    for (std::size_t i = 0; i < count; ++i) {
      const auto uses =
          static_cast<uint32_t>(std::count(used.begin(), used.begin() + count, used[i]));
      const auto at = std::lower_bound(parts.begin(), parts.end(), used[i]);
      if (uses > quantities_[static_cast<std::size_t>(at - parts.begin())]) return false;
    }
    return true;
  }

  // The walked arm from a table, outward from where the wanted value lies,
  // no further than the range its bounds leave.
  void WalkTable(const Arm& fixed, bool fixedIsR2, std::span<const Arm> table,
                 std::span<const double> totals, bool indexed, Visits visits = Visits::All) {
    const std::pair<double, double> range = WalkedRange(fixed.Total, fixedIsR2);
    const double low = range.first, high = range.second;
    if (!(low <= high)) return;
    // Most walks of a low bar meet no total it lets in: those end here,
    // before any look-up.
    const std::pair<double, double> window = BarWindow(fixed.Total, fixedIsR2);
    const double keptLow = std::max(low, window.first), keptHigh = std::min(high, window.second);
    if (!(keptLow <= keptHigh)) return;
    if (indexed && !arms_.MayHoldDoubles(keptLow, keptHigh)) return;
    const double need = std::clamp(Need(fixed.Total, fixedIsR2), low, high);
    const std::size_t crossing =
        indexed ? arms_.FirstDoubleAtLeast(need)
                : static_cast<std::size_t>(std::lower_bound(totals.begin(), totals.end(), need) -
                                           totals.begin());
    // A sampling pass offers the nearest on each side alone; the pass
    // after it walks on from there, so nothing is offered twice.
    // The value is worked out once, for the stop and the offer both.
    const auto visit = [&](std::size_t i, bool nearest) {
      const double r1 = fixedIsR2 ? totals[i] : fixed.Total;
      const double r2 = fixedIsR2 ? fixed.Total : totals[i];
      const double value = PairValue(quantity_, r1, r2);
      const double bar = kept_.Bar();
      if (std::fabs(wanted_ - value) > bar + kWalkSlack * (std::fabs(wanted_) + bar)) return false;
      if (nearest != (visits == Visits::Rest) || visits == Visits::All) {
        Offer(table[i].Net, r1, r2, value, fixed, fixedIsR2);
      }
      return visits != Visits::Nearest;
    };
    for (std::size_t i = crossing; i > 0 && totals[i - 1] >= low; --i) {
      if (!visit(i - 1, i == crossing)) break;
    }
    for (std::size_t i = crossing; i < totals.size() && totals[i] <= high; ++i) {
      if (!visit(i, i == crossing)) break;
    }
  }

  // Both arms of two parts: R2 rises through the table, and with it the
  // low end of the totals the bar lets R1 have (the bar only falls), so
  // one place moving up the table tells, for most R2, that no R1 can be
  // kept without a look-up; the rest walk as WalkTable does.
  void SweepDoubles() {
    const std::span<const Arm> doubles = arms_.Doubles();
    const std::span<const double> totals = arms_.DoubleTotals();
    std::size_t at = 0;  // the first total at or above the window's low end
    for (const Arm& r2 : doubles) {
      if (r2.Total > totalHigh_) break;
      const std::pair<double, double> window = BarWindow(r2.Total, true);
      while (at < totals.size() && totals[at] < window.first) ++at;
      if (at == totals.size()) break;
      if (totals[at] > window.second) continue;
      WalkTable(r2, true, doubles, totals, true);
    }
  }

  // Arms of three parts: a part x joined to a network y of two, y looked
  // up in the table. Each network of three is met once: a + b + c and
  // a || b || c only with x the largest part, the others have one leaf.
  // In series x lies below the arm's total, in parallel above it.
  void WalkTriples(const Arm& fixed, bool fixedIsR2) {
    const std::pair<double, double> range = KeptRange(fixed.Total, fixedIsR2);
    const double low = range.first, high = range.second;
    if (!(low <= high) || high <= 0.0) return;
    const double need = Need(fixed.Total, fixedIsR2);
    const std::span<const Arm> singles = arms_.Singles();
    const std::span<const double> parts = arms_.Parts();
    // y = t - x, for x below t.
    const auto seriesEnd = std::lower_bound(parts.begin(), parts.end(), high);
    for (auto x = parts.begin(); x != seriesEnd; ++x) {
      double yLow = low - *x, yHigh = high - *x;
      yLow -= kWalkSlack * std::fabs(yLow);
      yHigh += kWalkSlack * yHigh;
      if (!arms_.MayHoldDoubles(yLow, yHigh)) continue;
      WalkJoined(singles[static_cast<std::size_t>(x - parts.begin())], Join::Series, yLow, yHigh,
                 need - *x, fixed, fixedIsR2);
    }
    // y = t x / (x - t), which falls as x rises, for x above t.
    for (auto x = std::upper_bound(parts.begin(), parts.end(), std::max(low, 0.0));
         x != parts.end(); ++x) {
      double yLow = low > 0.0 ? low * *x / (*x - low) : 0.0;
      double yHigh = high < *x ? high * *x / (*x - high) : std::numeric_limits<double>::infinity();
      yLow -= kWalkSlack * yLow;
      yHigh += kWalkSlack * yHigh;
      if (!arms_.MayHoldDoubles(yLow, yHigh)) continue;
      const double yNeed = need <= 0.0  ? 0.0
                           : need >= *x ? std::numeric_limits<double>::infinity()
                                        : need * *x / (*x - need);
      WalkJoined(singles[static_cast<std::size_t>(x - parts.begin())], Join::Parallel, yLow, yHigh,
                 yNeed, fixed, fixedIsR2);
    }
  }

  // The networks y of two within [yLow, yHigh] beside the leaf, outward
  // from yNeed, each joined to it and offered.
  void WalkJoined(const Arm& leaf, Join join, double yLow, double yHigh, double yNeed,
                  const Arm& fixed, bool fixedIsR2) {
    const double x = leaf.Total;
    const std::span<const Arm> doubles = arms_.Doubles();
    const std::span<const double> totals = arms_.DoubleTotals();
    const auto total = [&](double y) { return join == Join::Series ? x + y : ParallelOf(x, y); };
    const std::size_t crossing = arms_.FirstDoubleAtLeast(std::clamp(yNeed, yLow, yHigh));
    const auto offer = [&](const Arm& y) {
      const bool sameJoin = (join == Join::Series) == (y.Net.Shape == NetworkShape::Series2);
      if (sameJoin && x < y.Net.Values[0]) return;
      Network arm;
      if (join == Join::Series) {
        arm.Shape = sameJoin ? NetworkShape::Series3 : NetworkShape::SeriesLeafParallel;
      } else {
        arm.Shape = sameJoin ? NetworkShape::Parallel3 : NetworkShape::ParallelLeafSeries;
      }
      arm.Values = {x, y.Net.Values[0], y.Net.Values[1], 0.0};
      Offer(arm, NetworkTotal(arm), fixed, fixedIsR2);
    };
    for (std::size_t i = crossing; i > 0 && totals[i - 1] >= yLow; --i) {
      if (Past(total(totals[i - 1]), fixed.Total, fixedIsR2)) break;
      offer(doubles[i - 1]);
    }
    for (std::size_t i = crossing; i < totals.size() && totals[i] <= yHigh; ++i) {
      if (Past(total(totals[i]), fixed.Total, fixedIsR2)) break;
      offer(doubles[i]);
    }
  }

  const DividerArms& arms_;
  PairQuantity quantity_;
  double wanted_;
  const DividerBounds& bounds_;
  std::span<const uint32_t> quantities_;
  Keeper& kept_;
  double totalLow_, totalHigh_;  // the edges of bounds_.Total
  std::size_t best_;
  std::optional<double> impedance_;
  bool pairsLeftOut_ = false;   // whether BestPairs may have left pairs out
  double lastPairError_ = 0.0;  // the error of the last pair it gave
  double reachBar_ = std::numeric_limits<double>::quiet_NaN();  // the bar of the window
  double quotientLow_ = 0.0;
  double quotientHigh_ = std::numeric_limits<double>::infinity();
  double goal_;
};

}  // namespace

DividerArms::DividerArms(std::span<const double> parts, int resistors)
    : resistors_(std::clamp(resistors, 2, kMostDividerResistors)),
      parts_(parts.begin(), parts.end()) {
  singles_.reserve(parts_.size());
  for (const double p : parts_) singles_.push_back({p, Single(p)});
  if (resistors_ < 3) return;
  doubles_.reserve(parts_.size() * (parts_.size() + 1));
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    for (std::size_t j = i; j < parts_.size(); ++j) {
      for (const NetworkShape shape : {NetworkShape::Series2, NetworkShape::Parallel2}) {
        Network net{shape, {parts_[j], parts_[i], 0.0, 0.0}};
        Canonicalize(net);
        doubles_.push_back({NetworkTotal(net), net});
      }
    }
  }
  // Ties in the total in a fixed order, so the walks never depend on the sort.
  std::sort(doubles_.begin(), doubles_.end(), [](const Arm& a, const Arm& b) {
    if (a.Total != b.Total) return a.Total < b.Total;
    if (a.Net.Shape != b.Net.Shape) return a.Net.Shape < b.Net.Shape;
    return a.Net.Values < b.Net.Values;
  });
  doubleTotals_.reserve(doubles_.size());
  for (const Arm& a : doubles_) doubleTotals_.push_back(a.Total);
  if (doubleTotals_.empty()) return;
  firstBucket_ = BucketOf(doubleTotals_.front());
  bucketStarts_.resize(BucketOf(doubleTotals_.back()) - firstBucket_ + 2);
  std::size_t at = 0;
  for (std::size_t b = 0; b < bucketStarts_.size(); ++b) {
    while (at < doubleTotals_.size() && BucketOf(doubleTotals_[at]) - firstBucket_ < b) ++at;
    bucketStarts_[b] = static_cast<std::uint32_t>(at);
  }
  firstCell_ = CellOf(doubleTotals_.front());
  cellsHeld_.assign((CellOf(doubleTotals_.back()) - firstCell_) / 64 + 1, 0);
  for (const double t : doubleTotals_) {
    const std::uint64_t cell = CellOf(t) - firstCell_;
    cellsHeld_[cell / 64] |= std::uint64_t{1} << (cell % 64);
  }
}

std::size_t DividerArms::FirstDoubleAtLeast(double ohms) const {
  if (doubleTotals_.empty() || !(ohms > doubleTotals_.front())) return 0;
  if (ohms > doubleTotals_.back()) return doubleTotals_.size();
  // Every total of an earlier bucket lies below: a few of this one's to pass.
  std::size_t at = bucketStarts_[BucketOf(ohms) - firstBucket_];
  while (doubleTotals_[at] < ohms) ++at;
  return at;
}

std::vector<NetworkDivider> BestNetworkDividers(const DividerArms& arms, PairQuantity quantity,
                                                double wanted, const DividerBounds& bounds,
                                                int best, std::optional<double> impedance,
                                                std::span<const uint32_t> quantities) {
  return BestNetworkDividersNear(arms, quantity, wanted, wanted, bounds, best, impedance,
                                 quantities);
}

std::vector<NetworkDivider> BestNetworkDividersNear(const DividerArms& arms, PairQuantity quantity,
                                                    double wanted, double center,
                                                    const DividerBounds& bounds, int best,
                                                    std::optional<double> impedance,
                                                    std::span<const uint32_t> quantities) {
  if (!QuantityGoal(quantity, wanted).Ok() || !QuantityGoal(quantity, center).Ok() || best < 1) {
    return {};
  }
  if (impedance && !(*impedance > 0.0 && std::isfinite(*impedance))) return {};
  const auto limit = static_cast<std::size_t>(best);
  if (impedance) {
    DistinctKeeper kept(limit, center, *impedance, wanted);
    Search<DistinctKeeper>(arms, quantity, wanted, center, bounds, quantities, kept, limit,
                           impedance)
        .Run();
    return kept.BestFirst();
  }
  NominalKeeper kept(limit);
  Search<NominalKeeper>(arms, quantity, wanted, center, bounds, quantities, kept, limit,
                        std::nullopt)
      .Run();
  return kept.BestFirst();
}

Parsed<std::vector<DividerAnswer>> SolveNetworkDivider(const DividerArms& arms,
                                                       const DividerGoal& goal,
                                                       const DividerBounds& bounds, int best,
                                                       double tolerance, const DividerStock& stock,
                                                       std::optional<double> impedance) {
  return SolveNetworkDividerNear(arms, goal, goal.Ratio, bounds, best, tolerance, stock, impedance);
}

Parsed<std::vector<DividerAnswer>> SolveNetworkDividerNear(
    const DividerArms& arms, const DividerGoal& goal, double center, const DividerBounds& bounds,
    int best, double tolerance, const DividerStock& stock, std::optional<double> impedance) {
  using Answers = Parsed<std::vector<DividerAnswer>>;
  if (std::string problem =
          DividerProblem(arms.Parts(), goal, bounds, best, tolerance, stock, impedance);
      !problem.empty()) {
    return Answers::Bad(problem);
  }
  const BandTolerances tolerances =
      stock.Tolerances.empty() ? BandTolerances(tolerance)
                               : BandTolerances({arms.Parts().begin(), arms.Parts().end()},
                                                {stock.Tolerances.begin(), stock.Tolerances.end()});
  std::vector<DividerAnswer> answers;
  for (const NetworkDivider& d : BestNetworkDividersNear(
           arms, goal.Quantity, goal.Ratio, center, bounds, best, impedance, stock.Quantities)) {
    // Every quantity moves one way with each arm: the ends of the band
    // come from the arms' own ends.
    const NetworkBand r1 = BandOf(d.R1, tolerances);
    const NetworkBand r2 = BandOf(d.R2, tolerances);
    const bool falls = goal.Quantity == PairQuantity::DividerRatio;
    const RatioSpread spread{
        falls ? DividerRatio(r1.Max, r2.Min) : PairValue(goal.Quantity, r1.Min, r2.Max),
        falls ? DividerRatio(r1.Min, r2.Max) : PairValue(goal.Quantity, r1.Max, r2.Min)};
    DividerAnswer a = AnswerFor(goal, d.R1Total, d.R2Total, d.Value, spread);
    a.R1Network = d.R1;
    a.R2Network = d.R2;
    answers.push_back(a);
  }
  return Answers::Good(std::move(answers));
}

}  // namespace ohmpair
