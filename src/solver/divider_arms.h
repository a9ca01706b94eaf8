// Dividers whose arms are series-parallel networks: the tables of arms and the exact search.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "solver/divider.h"
#include "solver/network.h"
#include "values/parsed.h"

namespace ohmpair {

// The most parts a divider of network arms may use in all.
inline constexpr int kMostDividerResistors = 4;

// A divider of two networks: R1 from the input to the output, R2 from the
// output to ground, their totals as NetworkTotal works them out.
struct NetworkDivider {
  Network R1;
  Network R2;
  double R1Total = 0.0;
  double R2Total = 0.0;
  double Value = 0.0;  // PairValue of the quantity asked, of the totals
  int Resistors() const { return R1.Resistors() + R2.Resistors(); }
};

// The arms a run's dividers are built of, made once per part list: every
// part, and every network of two parts, each sorted by its total. Arms of
// three parts are a part beside a network of two, found as the search
// needs them, so the tables grow with the square of the part count only.
class DividerArms {
 public:
  // parts ascending, positive, each value once; resistors 2..4 (clamped).
  DividerArms(std::span<const double> parts, int resistors);

  int Resistors() const { return resistors_; }
  std::span<const double> Parts() const { return parts_; }

  struct Arm {
    double Total = 0.0;
    Network Net;
  };
  std::span<const Arm> Singles() const { return singles_; }
  std::span<const Arm> Doubles() const { return doubles_; }
  // Beside Doubles(), their totals alone, and the first of them at or
  // above a value, found through buckets of the value's leading bits.
  std::span<const double> DoubleTotals() const { return doubleTotals_; }
  std::size_t FirstDoubleAtLeast(double ohms) const;
  // False only when no total of Doubles() lies in [low, high]: a look at
  // a bitmap small enough to stay in cache, for the many narrow ranges
  // the search asks about that hold none.
  bool MayHoldDoubles(double low, double high) const {
    if (doubleTotals_.empty()) return false;
    low = std::max(low, doubleTotals_.front());
    high = std::min(high, doubleTotals_.back());
    if (!(low <= high)) return false;
    const std::uint64_t first = CellOf(low) - firstCell_;
    const std::uint64_t last = CellOf(high) - firstCell_;
    // The ranges asked are narrow: one or two cells, rarely more.
    if (last - first > 1) return true;
    const std::uint64_t held =
        (cellsHeld_[first / 64] >> (first % 64)) | (cellsHeld_[last / 64] >> (last % 64));
    return (held & 1) != 0;
  }

 private:
  // The occupancy bitmap's cells: 2^18 a binade, some 800 kB of bits over
  // E96's two-part totals, within a core's cache.
  static constexpr int kCellShift = 34;
  static std::uint64_t CellOf(double ohms) {
    return std::bit_cast<std::uint64_t>(ohms) >> kCellShift;
  }

  int resistors_;
  std::vector<double> parts_;
  std::vector<Arm> singles_;
  std::vector<Arm> doubles_;  // empty with two resistors
  std::vector<double> doubleTotals_;
  std::uint64_t firstBucket_ = 0;
  std::vector<std::uint32_t> bucketStarts_;  // the first total of each bucket on
  std::uint64_t firstCell_ = 0;
  std::vector<std::uint64_t> cellsHeld_;  // a bit per finer bucket that holds a total
};

// The `best` dividers of at most arms.Resistors() parts in all, each arm
// one part or a network of them, closest to `wanted`: by |wanted - Value|,
// then fewer parts, then the smaller R1 + R2, the smaller R1, the smaller
// R2, then R1's and R2's NetworkText in byte order. Exactly what trying
// every such divider within the bounds (on the arms' totals) gives, each
// network in its canonical form once. With an impedance, one divider per
// distinct value as BestPairs keeps them. Empty for a goal out of the
// quantity's range, best < 1 or an impedance that is not finite and
// positive.
// quantities: beside arms.Parts(), how many there are of each (kUnlimited
// for no limit), or empty: no divider uses a value more often in both arms
// together.
std::vector<NetworkDivider> BestNetworkDividers(const DividerArms& arms, PairQuantity quantity,
                                                double wanted, const DividerBounds& bounds,
                                                int best,
                                                std::optional<double> impedance = std::nullopt,
                                                std::span<const uint32_t> quantities = {});
// The same of the values nearest `center`, as BestPairsNear: by
// |center - Value|, then as above, each value's divider (with an
// impedance) the one BestNetworkDividers for `wanted` picks.
std::vector<NetworkDivider> BestNetworkDividersNear(const DividerArms& arms, PairQuantity quantity,
                                                    double wanted, double center,
                                                    const DividerBounds& bounds, int best,
                                                    std::optional<double> impedance = std::nullopt,
                                                    std::span<const uint32_t> quantities = {});

// SolveDivider over dividers of network arms: BestNetworkDividers for the
// goal, each arm's band from its parts at the ends of their tolerance (the
// one tolerance, or each part's own in stock.Tolerances), the quantity's
// band from those; stock.Quantities limits the parts as in
// BestNetworkDividers. The same refusals as SolveDivider.
Parsed<std::vector<DividerAnswer>> SolveNetworkDivider(
    const DividerArms& arms, const DividerGoal& goal, const DividerBounds& bounds, int best,
    double tolerance, const DividerStock& stock = {},
    std::optional<double> impedance = std::nullopt);
// The same of the dividers nearest `center` (BestNetworkDividersNear),
// their figures against the goal.
Parsed<std::vector<DividerAnswer>> SolveNetworkDividerNear(
    const DividerArms& arms, const DividerGoal& goal, double center, const DividerBounds& bounds,
    int best, double tolerance, const DividerStock& stock = {},
    std::optional<double> impedance = std::nullopt);

}  // namespace ohmpair
