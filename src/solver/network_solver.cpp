#include "solver/network_solver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace ohmpair {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The searches work out totals in whatever order suits them, which can
// differ from the canonical evaluation by a few units in the last place; a
// candidate is looked at when it is within this much more than the bound,
// and ranked by its canonical total.
constexpr double kSlack = 1e-12;

uint32_t PackPair(std::size_t larger, std::size_t smaller) {
  return static_cast<uint32_t>(larger << 16 | smaller);
}
std::size_t HiOf(uint32_t id) { return id >> 16; }
std::size_t LoOf(uint32_t id) { return id & 0xffff; }

// The x for which have || x == want: none finite when have is no larger
// than want (every x gives less), and for want <= 0 every x gives more, so
// want itself serves as "below every entry".
double ParallelNeed(double want, double have) {
  if (want <= 0) return want;
  if (have <= want) return kInfinity;
  return have * want / (have - want);
}

struct Kept {
  double AbsError;
  double Total;
  int Resistors;
  Network Net;
};

// The best `capacity` distinct networks offered so far, best first.
class BestNetworks {
 public:
  BestNetworks(double target, std::size_t capacity, std::span<const double> parts)
      : target_(target), capacity_(capacity), parts_(parts) {
    kept_.reserve(capacity + 1);
  }

  // No candidate whose |error| is above this can enter.
  double Bound() const { return bound_; }

  // slots: part indices in the shape's text order, not yet canonical.
  void Offer(NetworkShape shape, std::array<std::size_t, kMaxNetworkResistors> slots) {
    Kept candidate{0, 0, ResistorCount(shape), Network{shape, {}}};
    for (int i = 0; i < candidate.Resistors; ++i) {
      candidate.Net.Values[static_cast<std::size_t>(i)] = parts_[slots[static_cast<std::size_t>(i)]];
    }
    Canonicalize(candidate.Net);
    candidate.Total = NetworkTotal(candidate.Net);
    candidate.AbsError = std::fabs(target_ - candidate.Total);
    if (kept_.size() == capacity_ && !Before(candidate, kept_.back())) return;
    const auto place = std::lower_bound(kept_.begin(), kept_.end(), candidate,
                                        [this](const Kept& a, const Kept& b) { return Before(a, b); });
    if (place != kept_.end() && place->Net == candidate.Net) return;
    kept_.insert(place, candidate);
    if (kept_.size() > capacity_) kept_.pop_back();
    if (kept_.size() == capacity_) {
      const double worst = kept_.back().AbsError;
      bound_ = worst + kSlack * (worst + target_);
    }
  }

  std::vector<NetworkAnswer> Answers() const {
    std::vector<NetworkAnswer> answers;
    answers.reserve(kept_.size());
    for (const Kept& k : kept_) {
      const double error = target_ - k.Total;
      answers.push_back({k.Net, k.Total, error, error * 100 / target_});
    }
    return answers;
  }

 private:
  static bool Before(const Kept& a, const Kept& b) {
    if (a.AbsError != b.AbsError) return a.AbsError < b.AbsError;
    if (a.Resistors != b.Resistors) return a.Resistors < b.Resistors;
    if (a.Net == b.Net) return false;
    return NetworkText(a.Net) < NetworkText(b.Net);
  }

  double target_;
  std::size_t capacity_;
  std::span<const double> parts_;
  std::vector<Kept> kept_;
  double bound_ = kInfinity;
};

struct Table {
  const double* Totals;
  std::size_t Size;

  std::size_t Find(double need) const {
    return static_cast<std::size_t>(std::lower_bound(Totals, Totals + Size, need) - Totals);
  }
};

// One query: every allowed shape, each split into an outer choice and an
// inner total looked up in an ascending table. All compositions grow with
// their inner total, so from the place where the needed inner total would
// go the error grows in both directions, and each walk stops at the bound.
class Query {
 public:
  Query(double target, const std::vector<double>& parts, const NetworkSolver::PairTable& series,
        const NetworkSolver::PairTable& parallel, BestNetworks& best)
      : t_(target),
        parts_(parts),
        leaves_{parts.data(), parts.size()},
        series_{series.Totals.data(), series.Totals.size()},
        parallel_{parallel.Totals.data(), parallel.Totals.size()},
        seriesIds_(series.Ids.data()),
        parallelIds_(parallel.Ids.data()),
        best_(best) {}

  void Run(int maxResistors, ShapeFilter filter) {
    const bool mixed = filter == ShapeFilter::Any;
    const bool series = filter != ShapeFilter::ParallelOnly;
    const bool parallel = filter != ShapeFilter::SeriesOnly;
    One();
    if (maxResistors >= 2) {
      if (series) Series2();
      if (parallel) Parallel2();
    }
    if (maxResistors >= 3) {
      if (series) Series3();
      if (parallel) Parallel3();
      if (mixed) {
        SeriesLeafParallel();
        ParallelLeafSeries();
      }
    }
    if (maxResistors >= 4) {
      if (series) Series4();
      if (parallel) Parallel4();
      if (mixed) {
        Series2Parallel();
        Parallel2Series();
        ParallelOfSeriesPairs();
        SeriesOfParallelPairs();
        SeriesParallel3();
        ParallelSeries3();
        SeriesParallelSeries();
        ParallelSeriesParallel();
      }
    }
  }

 private:
  double B() const { return best_.Bound(); }

  // Walks `table` outward from the place of `need`; total(x) is the
  // network's total for inner total x, offer(k) hands entry k on.
  template <class Total, class Offer>
  void Walk(const Table& table, double need, Total total, Offer offer) {
    const std::size_t start = table.Find(need);
    for (std::size_t k = start; k < table.Size; ++k) {
      const double sum = total(table.Totals[k]);
      if (sum - t_ > B()) break;
      if (t_ - sum <= B()) offer(k);
    }
    for (std::size_t k = start; k-- > 0;) {
      const double sum = total(table.Totals[k]);
      if (t_ - sum > B()) break;
      if (sum - t_ <= B()) offer(k);
    }
  }

  void One() {
    Walk(leaves_, t_, [](double x) { return x; },
         [&](std::size_t k) { best_.Offer(NetworkShape::One, {k}); });
  }

  // a + b with a the larger.
  void Series2() {
    for (std::size_t ia = leaves_.Find((t_ - B()) / 2); ia < leaves_.Size; ++ia) {
      const double a = parts_[ia];
      if (a - t_ > B()) break;
      Walk(leaves_, t_ - a, [a](double x) { return a + x; }, [&](std::size_t k) {
        if (k <= ia) best_.Offer(NetworkShape::Series2, {ia, k});
      });
    }
  }

  // a || b with a the smaller.
  void Parallel2() {
    for (std::size_t ia = leaves_.Find(t_ - B()); ia < leaves_.Size; ++ia) {
      const double a = parts_[ia];
      if (a > 2 * (t_ + B())) break;
      Walk(leaves_, ParallelNeed(t_, a), [a](double x) { return ParallelOf(a, x); },
           [&](std::size_t k) {
             if (k >= ia) best_.Offer(NetworkShape::Parallel2, {ia, k});
           });
    }
  }

  // a + (b + c) with a the largest.
  void Series3() {
    for (std::size_t ia = leaves_.Find((t_ - B()) / 3); ia < leaves_.Size; ++ia) {
      const double a = parts_[ia];
      if (a - t_ > B()) break;
      Walk(series_, t_ - a, [a](double x) { return a + x; }, [&](std::size_t k) {
        const uint32_t id = seriesIds_[k];
        if (HiOf(id) <= ia) best_.Offer(NetworkShape::Series3, {ia, HiOf(id), LoOf(id)});
      });
    }
  }

  // a || (b || c) with a the smallest.
  void Parallel3() {
    for (std::size_t ia = leaves_.Find(t_ - B()); ia < leaves_.Size; ++ia) {
      const double a = parts_[ia];
      if (a > 3 * (t_ + B())) break;
      Walk(parallel_, ParallelNeed(t_, a), [a](double x) { return ParallelOf(a, x); },
           [&](std::size_t k) {
             const uint32_t id = parallelIds_[k];
             if (LoOf(id) >= ia) best_.Offer(NetworkShape::Parallel3, {ia, HiOf(id), LoOf(id)});
           });
    }
  }

  void SeriesLeafParallel() {
    for (std::size_t ia = 0; ia < leaves_.Size; ++ia) {
      const double a = parts_[ia];
      if (a - t_ > B()) break;
      Walk(parallel_, t_ - a, [a](double x) { return a + x; }, [&](std::size_t k) {
        const uint32_t id = parallelIds_[k];
        best_.Offer(NetworkShape::SeriesLeafParallel, {ia, HiOf(id), LoOf(id)});
      });
    }
  }

  void ParallelLeafSeries() {
    for (std::size_t ia = leaves_.Find(t_ - B()); ia < leaves_.Size; ++ia) {
      const double a = parts_[ia];
      Walk(series_, ParallelNeed(t_, a), [a](double x) { return ParallelOf(a, x); },
           [&](std::size_t k) {
             const uint32_t id = seriesIds_[k];
             best_.Offer(NetworkShape::ParallelLeafSeries, {ia, HiOf(id), LoOf(id)});
           });
    }
  }

  // (a + b) + (c + d) with the outer pair the one of smaller total.
  void Series4() {
    for (std::size_t kx = 0; kx < series_.Size; ++kx) {
      const double x = series_.Totals[kx];
      if (x > (t_ + B()) / 2) break;
      const uint32_t idx = seriesIds_[kx];
      Walk(series_, t_ - x, [x](double y) { return x + y; }, [&](std::size_t ky) {
        const uint32_t idy = seriesIds_[ky];
        if (ky >= kx) best_.Offer(NetworkShape::Series4, {HiOf(idx), LoOf(idx), HiOf(idy), LoOf(idy)});
      });
    }
  }

  // (a || b) || (c || d) with the outer pair the one of smaller total.
  void Parallel4() {
    for (std::size_t kx = parallel_.Find(t_ - B()); kx < parallel_.Size; ++kx) {
      const double x = parallel_.Totals[kx];
      if (x > 2 * (t_ + B())) break;
      const uint32_t idx = parallelIds_[kx];
      Walk(parallel_, ParallelNeed(t_, x), [x](double y) { return ParallelOf(x, y); },
           [&](std::size_t ky) {
             const uint32_t idy = parallelIds_[ky];
             if (ky >= kx) {
               best_.Offer(NetworkShape::Parallel4, {HiOf(idx), LoOf(idx), HiOf(idy), LoOf(idy)});
             }
           });
    }
  }

  // (a + b) + (c || d), outer the parallel pair.
  void Series2Parallel() {
    for (std::size_t kp = 0; kp < parallel_.Size; ++kp) {
      const double p = parallel_.Totals[kp];
      if (p - t_ > B()) break;
      const uint32_t idp = parallelIds_[kp];
      Walk(series_, t_ - p, [p](double s) { return s + p; }, [&](std::size_t ks) {
        const uint32_t ids = seriesIds_[ks];
        best_.Offer(NetworkShape::Series2Parallel, {HiOf(ids), LoOf(ids), HiOf(idp), LoOf(idp)});
      });
    }
  }

  // (a || b) || (c + d), outer the series pair.
  void Parallel2Series() {
    for (std::size_t ks = series_.Find(t_ - B()); ks < series_.Size; ++ks) {
      const double s = series_.Totals[ks];
      const uint32_t ids = seriesIds_[ks];
      Walk(parallel_, ParallelNeed(t_, s), [s](double p) { return ParallelOf(p, s); },
           [&](std::size_t kp) {
             const uint32_t idp = parallelIds_[kp];
             best_.Offer(NetworkShape::Parallel2Series, {HiOf(idp), LoOf(idp), HiOf(ids), LoOf(ids)});
           });
    }
  }

  // (a + b) || (c + d) with the outer pair the one of smaller total.
  void ParallelOfSeriesPairs() {
    for (std::size_t kx = series_.Find(t_ - B()); kx < series_.Size; ++kx) {
      const double x = series_.Totals[kx];
      if (x > 2 * (t_ + B())) break;
      const uint32_t idx = seriesIds_[kx];
      Walk(series_, ParallelNeed(t_, x), [x](double y) { return ParallelOf(x, y); },
           [&](std::size_t ky) {
             const uint32_t idy = seriesIds_[ky];
             if (ky >= kx) {
               best_.Offer(NetworkShape::ParallelOfSeriesPairs,
                           {HiOf(idx), LoOf(idx), HiOf(idy), LoOf(idy)});
             }
           });
    }
  }

  // (a || b) + (c || d) with the outer pair the one of smaller total.
  void SeriesOfParallelPairs() {
    for (std::size_t kx = 0; kx < parallel_.Size; ++kx) {
      const double x = parallel_.Totals[kx];
      if (x > (t_ + B()) / 2) break;
      const uint32_t idx = parallelIds_[kx];
      Walk(parallel_, t_ - x, [x](double y) { return x + y; }, [&](std::size_t ky) {
        const uint32_t idy = parallelIds_[ky];
        if (ky >= kx) {
          best_.Offer(NetworkShape::SeriesOfParallelPairs,
                      {HiOf(idx), LoOf(idx), HiOf(idy), LoOf(idy)});
        }
      });
    }
  }

  // a + (b || (c || d)) with b the smallest of the three: the three in
  // parallel lie between b / 3 and b.
  void SeriesParallel3() {
    for (std::size_t ia = 0; ia < leaves_.Size; ++ia) {
      const double a = parts_[ia];
      if (a - t_ > B()) break;
      const double q = t_ - a;
      for (std::size_t ib = leaves_.Find(q - B()); ib < leaves_.Size; ++ib) {
        const double b = parts_[ib];
        if (b > 3 * (q + B())) break;
        Walk(parallel_, ParallelNeed(q, b), [a, b](double p) { return a + ParallelOf(b, p); },
             [&](std::size_t k) {
               const uint32_t id = parallelIds_[k];
               if (LoOf(id) >= ib) {
                 best_.Offer(NetworkShape::SeriesParallel3, {ia, ib, HiOf(id), LoOf(id)});
               }
             });
      }
    }
  }

  // a || (b + (c + d)) with b the largest of the three: the three in series
  // lie between b and 3 b.
  void ParallelSeries3() {
    for (std::size_t ia = leaves_.Find(t_ - B()); ia < leaves_.Size; ++ia) {
      const double a = parts_[ia];
      const double q = ParallelNeed(t_, a);
      for (std::size_t ib = leaves_.Find(ParallelNeed(t_ - B(), a) / 3); ib < leaves_.Size; ++ib) {
        const double b = parts_[ib];
        if (b > ParallelNeed(t_ + B(), a)) break;
        Walk(series_, q - b, [a, b](double s) { return ParallelOf(a, b + s); },
             [&](std::size_t k) {
               const uint32_t id = seriesIds_[k];
               if (HiOf(id) <= ib) {
                 best_.Offer(NetworkShape::ParallelSeries3, {ia, ib, HiOf(id), LoOf(id)});
               }
             });
      }
    }
  }

  // a + (b || (c + d)): b || x lies below b.
  void SeriesParallelSeries() {
    for (std::size_t ia = 0; ia < leaves_.Size; ++ia) {
      const double a = parts_[ia];
      if (a - t_ > B()) break;
      const double q = t_ - a;
      for (std::size_t ib = leaves_.Find(q - B()); ib < leaves_.Size; ++ib) {
        const double b = parts_[ib];
        Walk(series_, ParallelNeed(q, b), [a, b](double s) { return a + ParallelOf(b, s); },
             [&](std::size_t k) {
               const uint32_t id = seriesIds_[k];
               best_.Offer(NetworkShape::SeriesParallelSeries, {ia, ib, HiOf(id), LoOf(id)});
             });
      }
    }
  }

  // a || (b + (c || d)): b + x lies above b.
  void ParallelSeriesParallel() {
    for (std::size_t ia = leaves_.Find(t_ - B()); ia < leaves_.Size; ++ia) {
      const double a = parts_[ia];
      const double q = ParallelNeed(t_, a);
      for (std::size_t ib = 0; ib < leaves_.Size; ++ib) {
        const double b = parts_[ib];
        if (b > ParallelNeed(t_ + B(), a)) break;
        Walk(parallel_, q - b, [a, b](double p) { return ParallelOf(a, b + p); },
             [&](std::size_t k) {
               const uint32_t id = parallelIds_[k];
               best_.Offer(NetworkShape::ParallelSeriesParallel, {ia, ib, HiOf(id), LoOf(id)});
             });
      }
    }
  }

  double t_;
  const std::vector<double>& parts_;
  Table leaves_;
  Table series_;
  Table parallel_;
  const uint32_t* seriesIds_;
  const uint32_t* parallelIds_;
  BestNetworks& best_;
};

void BuildPairTable(const std::vector<double>& parts, double (*join)(double, double),
                    NetworkSolver::PairTable& table) {
  std::vector<std::pair<double, uint32_t>> entries;
  entries.reserve(parts.size() * (parts.size() + 1) / 2);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    for (std::size_t j = 0; j <= i; ++j) entries.emplace_back(join(parts[i], parts[j]), PackPair(i, j));
  }
  std::sort(entries.begin(), entries.end());
  table.Totals.reserve(entries.size());
  table.Ids.reserve(entries.size());
  for (const auto& [total, id] : entries) {
    table.Totals.push_back(total);
    table.Ids.push_back(id);
  }
}

double SeriesOf(double x, double y) { return x + y; }

}  // namespace

NetworkSolver::NetworkSolver(std::span<const double> parts, SolverOptions options)
    : parts_(parts.begin(), parts.end()), options_(options) {
  if (options.MaxResistors < 1 || options.MaxResistors > kMaxNetworkResistors) {
    throw std::invalid_argument("the number of resistors must be 1 to 4, not " +
                                std::to_string(options.MaxResistors));
  }
  for (const double part : parts_) {
    if (!(part > 0) || !std::isfinite(part)) {
      throw std::invalid_argument("a part value must be positive and finite");
    }
  }
  std::sort(parts_.begin(), parts_.end());
  parts_.erase(std::unique(parts_.begin(), parts_.end()), parts_.end());
  if (parts_.size() > 0xffff) throw std::length_error("more than 65535 distinct part values");
  if (options.MaxResistors >= 3) {
    BuildPairTable(parts_, SeriesOf, series_);
    BuildPairTable(parts_, ParallelOf, parallel_);
  }
}

std::vector<NetworkAnswer> NetworkSolver::Solve(double target, std::size_t best) const {
  if (!(target > 0) || !std::isfinite(target)) {
    throw std::invalid_argument("the target must be positive and finite");
  }
  if (best == 0 || parts_.empty()) return {};
  BestNetworks kept(target, best, parts_);
  Query(target, parts_, series_, parallel_, kept).Run(options_.MaxResistors, options_.Shapes);
  return kept.Answers();
}

std::vector<NetworkAnswer> SolveNetworks(double target, std::span<const double> parts,
                                         SolverOptions options, std::size_t best) {
  return NetworkSolver(parts, options).Solve(target, best);
}

}  // namespace ohmpair
