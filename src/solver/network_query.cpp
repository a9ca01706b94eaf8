// One query's searches: every network shape walked over the sorted tables, offering to the keeper.
#include "solver/network_query.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "solver/inline_buffer.h"
#include "solver/sorted_table.h"

namespace ohmpair {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::size_t HiOf(uint32_t id) { return id >> 16; }
std::size_t LoOf(uint32_t id) { return id & 0xffff; }

struct Window {
  double Lo, Center, Hi;
};

double Reciprocal(double x) { return x > 0 ? 1 / x : kInfinity; }

// One query. Each shape is split into an outer choice (a part, two parts,
// or an entry of one pair table) and an inner entry of an ascending table
// whose needed range follows from the outer choice and the bound. A part
// joined to a pair looks the pair up in ohms, the window's two ends worked
// out once per part; the joins of four resistors with two parts outside
// and the sweeps of pairs against pairs add in siemens where they join in
// parallel, so that no entry read needs a division.
class NetworkQuery {
 public:
  NetworkQuery(double target, const SolverTables& tables, BestNetworks& best)
      : target_(target), targetSiemens_(1 / target), tables_(tables), best_(best) {
    FollowBound();
  }

  // Fewer resistors first: cheap, and they narrow the bound before a
  // search walks a pair table past entries its order rules out.
  void Run(int maxResistors, ShapeFilter filter) {
    wantSeries_ = filter != ShapeFilter::ParallelOnly;
    wantParallel_ = filter != ShapeFilter::SeriesOnly;
    wantMixed_ = filter == ShapeFilter::Any;
    if (maxResistors == 2 && HasPairTables()) {
      SeedFromPairs();
      OfferTwoResistors();
      OfferOneResistor();
      return;
    }
    // The seed first: with no bound, the single parts would offer a dozen
    // networks far from the target before a pair or three come near it.
    if (maxResistors >= 2) SeedBound(maxResistors);
    OfferOneResistor();
    if (maxResistors >= 2) OfferTwoResistors();
    if (maxResistors >= 3) OfferThreeResistors();
    if (maxResistors >= 4) OfferFourResistors();
  }

 private:
  // Each part's nearest join with each shape's inner table, a cheap look at
  // networks the walks will offer anyway, so their capacity-th error is a
  // sound bound to start from. The totals are worked out as the walks work
  // them out; the margin covers what canonical evaluation might shift.
  void SeedBound(int maxResistors) {
    const std::size_t wanted = best_.Capacity();
    if (wanted > kMaxSeeded) return;
    const SolverTables& t = tables_;
    SeedErrors errors;
    if (maxResistors == 2) {
      if (wantSeries_) {
        SeedJoin<false>(t.LeafOhms, errors, [](std::size_t ia, uint32_t ib) { return ib <= ia; });
      }
      if (wantParallel_) {
        SeedJoin<true>(t.LeafOhms, errors, [](std::size_t ia, uint32_t ib) { return ib >= ia; });
      }
    } else {
      // Beside three resistors a pair's nearest are rarely among the best,
      // and cost as much to look at.
      if (wantSeries_) {
        SeedJoin<false>(t.SeriesOhms, errors,
                        [](std::size_t ia, uint32_t id) { return HiOf(id) <= ia; });
      }
      if (wantParallel_) {
        SeedJoin<true>(t.ParallelOhms, errors,
                       [](std::size_t ia, uint32_t id) { return LoOf(id) >= ia; });
      }
      if (wantMixed_) {
        SeedJoin<false>(t.ParallelOhms, errors, [](std::size_t, uint32_t) { return true; });
        SeedJoin<true>(t.SeriesOhms, errors, [](std::size_t, uint32_t) { return true; });
      }
    }
    if (errors.size() < wanted) return;
    double* const kth = errors.begin() + (wanted - 1);
    std::nth_element(errors.begin(), kth, errors.end());
    best_.Seed(*kth + 2 * BestNetworks::kSlack * (*kth + target_));
    FollowBound();
  }

  // With every pair in a table, the capacity entries around the target's
  // place in it are that many distinct networks, and the farther of the
  // two at their ends bounds their errors: a look-up a table, and the walks
  // then offer little beyond the answers. For one answer the walks narrow
  // at their first offer anyway.
  void SeedFromPairs() {
    const std::size_t wanted = best_.Capacity();
    if (wanted == 1) return;
    double bound = kInfinity;
    const auto around = [&](const SortedTable& pairs) {
      const std::size_t size = pairs.Size();
      if (size < wanted) return;
      const std::size_t at = pairs.Find(target_);
      const std::size_t first = std::min(at - std::min(at, wanted / 2), size - wanted);
      const double* const values = pairs.Values();
      bound =
          std::min(bound, std::max(target_ - values[first], values[first + wanted - 1] - target_));
    };
    if (wantSeries_) around(tables_.SeriesOhms);
    if (wantParallel_) around(tables_.ParallelOhms);
    if (bound == kInfinity) return;
    best_.Seed(bound + 2 * BestNetworks::kSlack * (bound + target_));
    FollowBound();
  }

  // Above this many answers the seed pass is skipped: two joins a part
  // rarely hold that many near the target.
  static constexpr std::size_t kMaxSeeded = 64;
  using SeedErrors = InlineBuffer<double, 2048>;

  // Per part a the larger share of a series join, from 0.7 of the target up
  // to it, or the smaller one of a parallel join, from the target up to
  // 1 / 0.7 of it (as the best often have it; a wider band costs more than
  // it narrows): the inner entries either side of the one a needs;
  // keep(part index of a, inner id) as the walk's own test. One not kept
  // counts as no network at all, an error of +infinity.
  template <bool Parallel, class Keep>
  void SeedJoin(const SortedTable& inner, SeedErrors& errors, Keep keep) const {
    const SortedTable& leaves = tables_.LeafOhms;
    const double* const parts = leaves.Values();
    const std::size_t n = leaves.Size();
    const std::size_t size = inner.Size();
    if (size == 0) return;
    const double first = Parallel ? target_ : target_ * 0.7;
    const double last = Parallel ? target_ / 0.7 : target_;
    std::size_t seeded = 0;
    std::size_t ia = leaves.Near(first);
    const std::size_t start = ia;
    for (; ia < n; ++ia) {
      const double a = parts[ia];
      if (Parallel ? a > last : !(a < last)) break;
      // Near may start a little low; in parallel a part must exceed the
      // target (one equal to it stays below it joined to anything).
      if (Parallel && !(a > target_)) continue;
      const std::size_t k = PlaceOf(inner, NeedOf<Parallel>(ia));
      if (k > 0) errors.push_back(JoinError<Parallel>(inner, keep, ia, k - 1));
      if (k < size) errors.push_back(JoinError<Parallel>(inner, keep, ia, k));
      ++seeded;
    }
    // For more than one answer, a target beyond the parts' reach (or
    // between sparse parts) has too few parts in the band: the nearest on
    // its side of the target instead. One answer needs none, the walks'
    // first offer bounds it.
    if (best_.Capacity() > 1 && seeded < kLeastSeedParts) {
      SeedNearest<Parallel>(inner, errors, keep, Parallel ? ia : start, kLeastSeedParts - seeded);
    }
  }

  // What the inner entry joined to part ia must be to meet the target.
  template <bool Parallel>
  double NeedOf(std::size_t ia) const {
    const std::size_t n = tables_.LeafOhms.Size();
    return Parallel ? 1 / (targetSiemens_ - tables_.LeafSiemens.Values()[n - 1 - ia])
                    : target_ - tables_.LeafOhms.Values()[ia];
  }

  // |error| of part ia joined to inner entry j, worked out as the walks do;
  // +infinity where keep (the walk's own test) refuses the pair.
  template <bool Parallel, class Keep>
  double JoinError(const SortedTable& inner, Keep keep, std::size_t ia, std::size_t j) const {
    const double a = tables_.LeafOhms.Values()[ia];
    const double x = inner.Values()[j];
    return keep(ia, inner.Id(j)) ? std::fabs(target_ - (Parallel ? ParallelOf(a, x) : a + x))
                                 : kInfinity;
  }

  // The first entry of table not below need, from the four after a near
  // place (the padding ends the table), walking on only past all four.
  static std::size_t PlaceOf(const SortedTable& table, double need) {
    const double* const values = table.Values();
    std::size_t k = table.Near(need);
    const double* const v = values + k;
    const auto below =
        static_cast<std::size_t>((v[0] < need) + (v[1] < need) + (v[2] < need) + (v[3] < need));
    k += below;
    if (below == SortedTable::kPadding) {
      while (k < table.Size() && values[k] < need) ++k;
    }
    return k;
  }

  // SeedJoin's look at `count` more parts: in parallel from index from up,
  // in series from below index from down. Beyond an end of the table the
  // nearest are the entries at that end, as many as the seed still lacks
  // (the next part's are farther).
  template <bool Parallel, class Keep>
  void SeedNearest(const SortedTable& inner, SeedErrors& errors, Keep keep, std::size_t from,
                   std::size_t count) const {
    const std::size_t n = tables_.LeafOhms.Size();
    const std::size_t size = inner.Size();
    const std::size_t wanted = best_.Capacity();
    for (std::size_t i = 0; i < count; ++i) {
      if (Parallel ? from + i >= n : from <= i) return;
      const std::size_t ia = Parallel ? from + i : from - 1 - i;
      const std::size_t k = PlaceOf(inner, NeedOf<Parallel>(ia));
      if (k > 0 && k < size) {
        errors.push_back(JoinError<Parallel>(inner, keep, ia, k - 1));
        errors.push_back(JoinError<Parallel>(inner, keep, ia, k));
        continue;
      }
      const std::size_t atEnd =
          std::min(size, std::max<std::size_t>(1, wanted - std::min(wanted, errors.size())));
      for (std::size_t j = 0; j < atEnd; ++j) {
        errors.push_back(JoinError<Parallel>(inner, keep, ia, k == 0 ? j : size - 1 - j));
      }
    }
  }

  // For more than one answer the seed pass looks at no fewer parts than
  // this for each shape.
  static constexpr std::size_t kLeastSeedParts = 2;

  void OfferOneResistor() {
    const SortedTable& leaves = tables_.LeafOhms;
    leaves.ForEachIn(
        [&] {
          return std::pair{lowOhms_, highOhms_};
        },
        [&] { return target_; },
        [&](std::size_t k, double v) { return Offer(NetworkShape::One, v, leaves.Id(k)); });
  }

  void OfferTwoResistors() {
    const SolverTables& t = tables_;
    // Where the pair tables are made they hold every network of two once:
    // a look-up in each instead of one per part.
    if (HasPairTables()) {
      if (wantSeries_) PairsNear(t.SeriesOhms, NetworkShape::Series2);
      if (wantParallel_) PairsNear(t.ParallelOhms, NetworkShape::Parallel2);
      return;
    }
    // a + b with a the larger; a || b with a the smaller.
    if (wantSeries_) {
      JoinLeaf<false>(t.LeafOhms, 2, [&](std::size_t ia, uint32_t ib, double total) {
        return ib <= ia && Offer(NetworkShape::Series2, total, ia, ib);
      });
    }
    if (wantParallel_) {
      JoinLeaf<true>(t.LeafOhms, 2, [&](std::size_t ia, uint32_t ib, double total) {
        return ib >= ia && Offer(NetworkShape::Parallel2, total, ia, ib);
      });
    }
  }

  bool HasPairTables() const {
    return tables_.SeriesOhms.Size() > 0 || tables_.ParallelOhms.Size() > 0;
  }

  void PairsNear(const SortedTable& pairs, NetworkShape shape) {
    pairs.ForEachIn(
        [&] {
          return std::pair{lowOhms_, highOhms_};
        },
        [&] { return target_; },
        [&](std::size_t k, double total) {
          const uint32_t id = pairs.Id(k);
          return Offer(shape, total, HiOf(id), LoOf(id));
        });
  }

  void OfferThreeResistors() {
    const SolverTables& t = tables_;
    // a + (b + c) with a the largest; a || (b || c) with a the smallest.
    if (wantSeries_) {
      JoinLeaf<false>(t.SeriesOhms, 3, [&](std::size_t ia, uint32_t id, double total) {
        return HiOf(id) <= ia && Offer(NetworkShape::Series3, total, ia, HiOf(id), LoOf(id));
      });
    }
    if (wantParallel_) {
      JoinLeaf<true>(t.ParallelOhms, 3, [&](std::size_t ia, uint32_t id, double total) {
        return LoOf(id) >= ia && Offer(NetworkShape::Parallel3, total, ia, HiOf(id), LoOf(id));
      });
    }
    if (wantMixed_) {
      const auto series = [&](std::size_t ia, uint32_t id, double total) {
        return Offer(NetworkShape::SeriesLeafParallel, total, ia, HiOf(id), LoOf(id));
      };
      const auto parallel = [&](std::size_t ia, uint32_t id, double total) {
        return Offer(NetworkShape::ParallelLeafSeries, total, ia, HiOf(id), LoOf(id));
      };
      const std::size_t n = t.LeafOhms.Size();
      const std::size_t small = SmallPartsByPairs(t.ParallelOhms, series);
      JoinLeaf<false>(t.ParallelOhms, 0, series, small, n);
      const std::size_t large = LargePartsByPairs(t.SeriesOhms, parallel);
      JoinLeaf<true>(t.SeriesOhms, 0, parallel, 0, large);
    }
  }

  // A part far below the target adds little to the pair it is joined to in
  // series, so the pairs all such parts need crowd just below the target;
  // where fewer pairs lie there than there are such parts, the pairs are
  // walked and the part each needs looked up, instead of a look-up in the
  // pair table for each part. Returns how many of the smallest parts were
  // covered so (none when looking each up is cheaper).
  template <class Take>
  std::size_t SmallPartsByPairs(const SortedTable& pairs, Take take) {
    const SortedTable& leaves = tables_.LeafOhms;
    const double* const parts = leaves.Values();
    const double* const values = pairs.Values();
    if (pairs.Size() == 0 || leaves.Size() == 0) return 0;
    const double lowest = parts[0];
    const std::size_t pairsEnd = pairs.Near(highOhms_ - lowest);
    std::size_t covered = 0;
    std::size_t pairsFirst = 0;
    std::ptrdiff_t gain = 0;
    for (const double share : kFarShares) {
      const std::size_t m = leaves.Near(target_ * share);
      if (m == 0) continue;
      const std::size_t k = pairs.Near(lowOhms_ - parts[m - 1]);
      const std::ptrdiff_t g = ScanGain(m, pairsEnd - k);
      if (g > gain) {
        gain = g;
        covered = m;
        pairsFirst = k;
      }
    }
    if (covered == 0) return 0;
    const double largest = parts[covered - 1];
    for (std::size_t k = pairsFirst; k < pairs.Size() && values[k] <= highOhms_ - lowest; ++k) {
      const double p = values[k];
      if (p < lowOhms_ - largest) continue;
      const uint32_t id = pairs.Id(k);
      leaves.ForEachIn(
          [&] {
            return std::pair{lowOhms_ - p, highOhms_ - p};
          },
          [&] { return target_ - p; },
          [&](std::size_t ka, double a) {
            const std::size_t ia = leaves.Id(ka);
            return ia < covered && take(ia, id, a + p);
          });
    }
    return covered;
  }

  // The same for a part far above the target joined in parallel, which
  // takes little from its pair: the pairs all such parts need crowd just
  // above the target. Returns the index of the first part covered so (the
  // part count when none is).
  template <class Take>
  std::size_t LargePartsByPairs(const SortedTable& pairs, Take take) {
    const SortedTable& leaves = tables_.LeafOhms;
    const double* const parts = leaves.Values();
    const double* const values = pairs.Values();
    const std::size_t n = leaves.Size();
    if (pairs.Size() == 0 || n == 0) return n;
    // The larger a, the less it conducts, the smaller the pair it needs.
    const std::size_t pairsFirst = pairs.Near(Reciprocal(highSiemens_ - 1 / parts[n - 1]));
    std::size_t covered = n;
    double pairsHigh = 0;
    std::ptrdiff_t gain = 0;
    for (const double share : kFarShares) {
      const std::size_t m = leaves.Near(target_ / share);
      if (m == n) continue;
      const double ga = 1 / parts[m];
      if (!(lowSiemens_ > ga)) continue;
      const double high = 1 / (lowSiemens_ - ga);
      const std::size_t pairsEnd = pairs.Near(high);
      const std::ptrdiff_t g = ScanGain(n - m, pairsEnd - std::min(pairsFirst, pairsEnd));
      if (g > gain) {
        gain = g;
        covered = m;
        pairsHigh = high;
      }
    }
    if (covered == n) return n;
    for (std::size_t k = pairsFirst; k < pairs.Size() && values[k] <= pairsHigh; ++k) {
      const double x = values[k];
      const double gx = 1 / x;
      const uint32_t id = pairs.Id(k);
      leaves.ForEachIn([&] { return ParallelEnds(gx); }, [&] { return ParallelCentre(gx); },
                       [&](std::size_t ka, double a) {
                         const std::size_t ia = leaves.Id(ka);
                         return ia >= covered && take(ia, id, ParallelOf(a, x));
                       });
    }
    return covered;
  }

  // What walking `pairs` pairs instead of looking `parts` parts up saves,
  // in thirds of a look-up: a walked pair costs about two thirds of one, its
  // pair read in order and its part looked up in the small part table.
  static std::ptrdiff_t ScanGain(std::size_t parts, std::size_t pairs) {
    return 3 * static_cast<std::ptrdiff_t>(parts) - 2 * static_cast<std::ptrdiff_t>(pairs);
  }

  // The shares of the target below which (or above whose inverse) a part
  // counts as far from it; the one that saves the most look-ups is taken.
  static constexpr std::array<double, 3> kFarShares = {1.0 / 8, 1.0 / 32, 1.0 / 128};

  void OfferFourResistors() {
    const SolverTables& t = tables_;
    if (wantSeries_)
      SweepPairs<false>(t.SeriesOhms, t.SeriesOhms, Pairing::OneKind, NetworkShape::Series4);
    if (wantParallel_) {
      SweepPairs<true>(t.ParallelSiemens, t.ParallelSiemens, Pairing::OneKind,
                       NetworkShape::Parallel4);
    }
    if (wantMixed_) {
      SweepPairs<false>(t.SeriesOhms, t.ParallelOhms, Pairing::TwoTables,
                        NetworkShape::Series2Parallel);
      SweepPairs<true>(t.ParallelSiemens, t.SeriesSiemens, Pairing::TwoTables,
                       NetworkShape::Parallel2Series);
      SweepPairs<true>(t.SeriesSiemens, t.SeriesSiemens, Pairing::Groups,
                       NetworkShape::ParallelOfSeriesPairs);
      SweepPairs<false>(t.ParallelOhms, t.ParallelOhms, Pairing::Groups,
                        NetworkShape::SeriesOfParallelPairs);
      SeriesWithTwoLeaves();
      ParallelWithTwoLeaves();
    }
  }

  // In ohms, where a value joined in parallel to one of conductance g must
  // lie for the join to fall in the window (the high end +infinity when g
  // alone is enough), and where it hits the target.
  std::pair<double, double> ParallelEnds(double g) const {
    return {Reciprocal(highSiemens_ - g), Reciprocal(lowSiemens_ - g)};
  }
  double ParallelCentre(double g) const { return Reciprocal(targetSiemens_ - g); }

  // The window of totals still wanted, in ohms and in siemens.
  void FollowBound() {
    const double b = best_.Bound();
    lowOhms_ = target_ - b;
    highOhms_ = target_ + b;
    lowSiemens_ = Reciprocal(highOhms_);
    highSiemens_ = Reciprocal(lowOhms_);
  }

  // True when the bound narrowed.
  template <class... Index>
  bool Offer(NetworkShape shape, double total, Index... slots) {
    // Packed in a register: slots stored one by one and read back as the
    // whole array would stall the read on each offer.
    constexpr bool kLittle = std::endian::native == std::endian::little;
    uint64_t packed = 0;
    int shift = kLittle ? 0 : 48;
    ((packed |= static_cast<uint64_t>(static_cast<uint16_t>(slots)) << shift,
      shift += kLittle ? 16 : -16),
     ...);
    if (!best_.Offer(shape, std::bit_cast<PartSlots>(packed), total)) return false;
    FollowBound();
    return true;
  }

  static constexpr std::size_t kMaxParts = 0x10000;

  // Each part a as the outer operand, joined in series or in parallel to
  // the entries x of inner (a table in ohms): in series x must lie in
  // [lo - a, hi - a]; in parallel 1/a + 1/x in [1/hi, 1/lo], so x in
  // [1 / (1/lo - 1/a), 1 / (1/hi - 1/a)], a division for each end instead of
  // one for each entry read. When a is the largest (in series) or the
  // smallest (in parallel) of `share` operands, it lies within a factor
  // `share` of the window. Only the parts from index fromPart up to (not
  // including) toPart are taken. take(part index of a, inner id, total).
  template <bool Parallel, class Take>
  void JoinLeaf(const SortedTable& inner, int share, Take take, std::size_t fromPart = 0,
                std::size_t toPart = kMaxParts) {
    const std::size_t size = inner.Size();
    if (size == 0) return;
    const SortedTable& leaves = tables_.LeafOhms;
    const double* const parts = leaves.Values();
    const double* const siemens = tables_.LeafSiemens.Values();
    const std::size_t n = leaves.Size();
    const double innerLowest = inner.Values()[0];
    const double innerHighest = inner.Values()[size - 1];
    // a must leave room for some inner entry inside the window.
    double first = 0;
    double last = kInfinity;
    if (Parallel) {
      // a || x lies in [lowest, highest] joined to a, and below a.
      first = std::max(lowOhms_, Reciprocal(highSiemens_ - 1 / innerHighest));
      if (lowSiemens_ > 1 / innerLowest) last = 1 / (lowSiemens_ - 1 / innerLowest);
      if (share > 0) last = std::min(last, share * highOhms_);
    } else {
      first = std::max(share > 0 ? lowOhms_ / share : 0.0, lowOhms_ - innerHighest);
      last = highOhms_ - innerLowest;
    }
    const auto windowAt = [&](std::size_t ia) {
      if (Parallel) return ParallelEnds(siemens[n - 1 - ia]);
      return std::pair{lowOhms_ - parts[ia], highOhms_ - parts[ia]};
    };
    // Near and Past may take in a part or two outside [first, last]: it
    // finds nothing, which costs less than searching for the exact ends.
    const std::size_t begin = std::max(leaves.Near(first), fromPart);
    const std::size_t end = std::min(leaves.Past(last), toPart);
    // Largest first in series: with the target beyond what the parts reach
    // (no seed, the bound wide), the largest networks are the best and
    // narrow the bound at once; the smaller ones then end the loop early.
    for (std::size_t step = begin; step < end; ++step) {
      const std::size_t ia = Parallel ? step : end - 1 - (step - begin);
      const double a = parts[ia];
      if (!Parallel && a < (share > 0 ? lowOhms_ / share : 0.0)) break;
      inner.ForEachIn([&] { return windowAt(ia); },
                      [&] { return Parallel ? ParallelCentre(siemens[n - 1 - ia]) : target_ - a; },
                      [&](std::size_t k, double x) {
                        return take(ia, inner.Id(k), Parallel ? ParallelOf(a, x) : a + x);
                      });
    }
  }

  enum class Pairing {
    TwoTables,  // (a + b) + (c || d): every pair of entries is its own network
    Groups,     // (a + b) || (c + d), one table twice: each unordered pair once
    // a + b + c + d, one table twice: besides, of the three ways to pair
    // four parts only the one that puts the largest with the smallest.
    OneKind,
  };

  static bool LargestWithSmallest(uint32_t x, uint32_t y) {
    const std::size_t largest = std::max(HiOf(x), HiOf(y));
    const std::size_t smallest = std::min(LoOf(x), LoOf(y));
    return (HiOf(x) == largest && LoOf(x) == smallest) ||
           (HiOf(y) == largest && LoOf(y) == smallest);
  }

  // x + y for x of one table and y of the other inside the window, one
  // pass with the place in the second table falling as x rises. With one
  // table twice, x is the smaller.
  template <bool InSiemens>
  void SweepPairs(const SortedTable& first, const SortedTable& second, Pairing pairing,
                  NetworkShape shape) {
    const bool symmetric = pairing != Pairing::TwoTables;
    if (first.Size() == 0 || second.Size() == 0) return;
    const double& lo = InSiemens ? lowSiemens_ : lowOhms_;
    const double& hi = InSiemens ? highSiemens_ : highOhms_;
    const double* x = first.Values();
    const double* y = second.Values();
    const double yLowest = y[0];
    // y[above - 1] is the last not too large.
    std::size_t above = second.Find(hi - x[0]);
    while (above < second.Size() && x[0] + y[above] <= hi) ++above;
    for (std::size_t i = first.Find(lo - y[second.Size() - 1]); i < first.Size(); ++i) {
      const double xi = x[i];
      if (symmetric ? 2 * xi > hi : xi + yLowest > hi) break;
      while (above > 0 && xi + y[above - 1] > hi) --above;
      for (std::size_t k = above; k-- > 0 && xi + y[k] >= lo;) {
        if (symmetric && k < i) break;
        const uint32_t idx = first.Id(i);
        const uint32_t idy = second.Id(k);
        if (pairing == Pairing::OneKind && !LargestWithSmallest(idx, idy)) continue;
        const double sum = xi + y[k];
        Offer(shape, InSiemens ? 1 / sum : sum, HiOf(idx), LoOf(idx), HiOf(idy), LoOf(idy));
      }
    }
  }

  // Leaves a and b outside, a pair table inside, b joined to the pair in the
  // kind opposite to a's join: rest is the window the join of b and the
  // pair must meet, in the space where b adds to the pair (siemens when
  // bInSiemens); b runs over [bFirst, bLast] in ohms. totalOf(rest) is the
  // network's total.
  template <class TotalOf, class Keep>
  void SecondLeaf(const SortedTable& inner, bool bInSiemens, Window rest, double bFirst,
                  double bLast, NetworkShape shape, std::size_t ia, TotalOf totalOf, Keep keep) {
    const SortedTable& leaves = tables_.LeafOhms;
    const double* siemens = tables_.LeafSiemens.Values();
    const std::size_t n = leaves.Size();
    for (std::size_t ib = leaves.Find(bFirst); ib < n; ++ib) {
      if (leaves.Values()[ib] > bLast) break;
      const double b = bInSiemens ? siemens[n - 1 - ib] : leaves.Values()[ib];
      inner.ForEachIn(
          [&] {
            return std::pair{rest.Lo - b, rest.Hi - b};
          },
          [&] { return rest.Center - b; },
          [&](std::size_t k, double v) {
            const uint32_t id = inner.Id(k);
            return keep(ib, id) && Offer(shape, totalOf(b + v), ia, ib, HiOf(id), LoOf(id));
          });
    }
  }

  // a + (b || c || d) and a + (b || (c + d)): b || rest meets t - a.
  void SeriesWithTwoLeaves() {
    const SortedTable& leaves = tables_.LeafOhms;
    for (std::size_t ia = 0; ia < leaves.Size(); ++ia) {
      const double a = leaves.Values()[ia];
      if (a > highOhms_) break;
      const double qLo = lowOhms_ - a;
      const double qHi = highOhms_ - a;
      const Window rest{Reciprocal(qHi), Reciprocal(target_ - a), Reciprocal(qLo)};
      const auto total = [a](double restSiemens) { return a + 1 / restSiemens; };
      // b the smallest of three in parallel: their total lies in [b / 3, b).
      SecondLeaf(tables_.ParallelSiemens, true, rest, qLo, 3 * qHi, NetworkShape::SeriesParallel3,
                 ia, total, [](std::size_t ib, uint32_t id) { return LoOf(id) >= ib; });
      SecondLeaf(tables_.SeriesSiemens, true, rest, qLo, kInfinity,
                 NetworkShape::SeriesParallelSeries, ia, total,
                 [](std::size_t, uint32_t) { return true; });
    }
  }

  // a || (b + c + d) and a || (b + (c || d)): b + rest meets what a needs.
  void ParallelWithTwoLeaves() {
    const SortedTable& leaves = tables_.LeafOhms;
    const double* siemens = tables_.LeafSiemens.Values();
    const std::size_t n = leaves.Size();
    for (std::size_t ia = leaves.Find(lowOhms_); ia < n; ++ia) {
      const double ga = siemens[n - 1 - ia];
      const auto [restLo, restHi] = ParallelEnds(ga);
      const Window rest{restLo, ParallelCentre(ga), restHi};
      if (rest.Lo == kInfinity) continue;
      const auto total = [ga](double restOhms) { return 1 / (ga + 1 / restOhms); };
      // b the largest of three in series: their total lies in (b, 3 b].
      SecondLeaf(tables_.SeriesOhms, false, rest, rest.Lo / 3, rest.Hi,
                 NetworkShape::ParallelSeries3, ia, total,
                 [](std::size_t ib, uint32_t id) { return HiOf(id) <= ib; });
      SecondLeaf(tables_.ParallelOhms, false, rest, 0, rest.Hi,
                 NetworkShape::ParallelSeriesParallel, ia, total,
                 [](std::size_t, uint32_t) { return true; });
    }
  }

  double target_;
  double targetSiemens_;
  bool wantSeries_ = true, wantParallel_ = true, wantMixed_ = true;
  double lowOhms_ = 0, highOhms_ = 0, lowSiemens_ = 0, highSiemens_ = 0;
  const SolverTables& tables_;
  BestNetworks& best_;
};

}  // namespace

void RunNetworkQuery(double target, const SolverTables& tables, int maxResistors,
                     ShapeFilter shapes, BestNetworks& best) {
  NetworkQuery(target, tables, best).Run(maxResistors, shapes);
}

}  // namespace ohmpair
