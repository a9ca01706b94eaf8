// Network bands from the parts' tolerances, and the solver's answers re-ranked by the worst case.
#include "solver/network_band.h"

#include <algorithm>
#include <utility>

namespace ohmpair {

BandTolerances::BandTolerances(std::vector<double> values, std::vector<double> tolerances)
    : values_(std::move(values)), tolerances_(std::move(tolerances)) {
  if (tolerances_.empty()) return;
  const auto [least, most] = std::minmax_element(tolerances_.begin(), tolerances_.end());
  least_ = *least;
  most_ = *most;
}

double BandTolerances::Of(double value) const {
  if (values_.empty()) return most_;
  const auto at = std::lower_bound(values_.begin(), values_.end(), value);
  if (at == values_.end() || *at != value) return most_;
  return tolerances_[static_cast<std::size_t>(at - values_.begin())];
}

BandTolerances ChosenPartTolerances(const PartChoice& choice, std::optional<double> given,
                                    const PartList& stock) {
  const std::vector<double>& parts = stock.Ohms;
  if (choice.Values) {
    std::vector<double> own(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) own[i] = stock.ToleranceOr(i, given.value_or(0));
    return BandTolerances(parts, std::move(own));
  }
  if (given) return BandTolerances(*given);
  if (choice.Series.size() == 1 || parts.empty()) {
    return BandTolerances(UnionTolerance(choice.Series));
  }
  std::vector<double> tolerances(parts.size(), UnionTolerance(choice.Series));
  const OhmRange span{parts.front(), parts.back()};
  for (const SeriesName member : choice.Series) {
    const double t = SeriesTolerance(member);
    const std::vector<double> values = SeriesValues({member}, span);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (t < tolerances[i] && std::binary_search(values.begin(), values.end(), parts[i])) {
        tolerances[i] = t;
      }
    }
  }
  return BandTolerances(parts, std::move(tolerances));
}

NetworkBand BandOf(const Network& network, const BandTolerances& tolerances) {
  Network low = network;
  Network high = network;
  for (int i = 0; i < network.Resistors(); ++i) {
    const auto slot = static_cast<std::size_t>(i);
    const double t = tolerances.Of(network.Values[slot]);
    low.Values[slot] = network.Values[slot] * (1 - t);
    high.Values[slot] = network.Values[slot] * (1 + t);
  }
  return {NetworkTotal(low), NetworkTotal(high)};
}

void AddBands(std::span<NetworkAnswer> answers, const BandTolerances& tolerances) {
  for (NetworkAnswer& a : answers) {
    const NetworkBand band = BandOf(a.Net, tolerances);
    a.Min = band.Min;
    a.Max = band.Max;
  }
}

namespace {

// Rounding in a band and in a total, relative to the figures: a few units
// in the last place of each of at most four operations, with room to spare.
constexpr double kRounding = 1e-12;

}  // namespace

std::vector<NetworkAnswer> SolveRanked(const NetworkSolver& solver,
                                       const BandTolerances& tolerances, double target,
                                       std::size_t best, NetworkRank rank) {
  if (rank == NetworkRank::Nominal || best == 0) {
    std::vector<NetworkAnswer> answers = solver.Solve(target, best);
    AddBands(answers, tolerances);
    return answers;
  }
  // The worst case of a network of total n is at least |T - n| + t n, with
  // t the tightest tolerance of any part and T the target: its band reaches
  // down to n (1 - t) or lower and up to n (1 + t) or higher, as the total
  // grows with every part. The solver's first m networks by |T - n| hold
  // every network with |T - n| below the last one's, e; any other has
  // |T - n| >= e and so a worst case of at least
  //   n <= T - e:  T - n (1 - t) >= t T + e (1 - t),
  //   n >= T + e:  n (1 + t) - T >= t T + e (1 + t),
  // that is at least t T + e (1 - t), less rounding. When the best-th
  // worst case among the m lies strictly below that, no network outside
  // them can be among the first best or tie with the last of them, so
  // ranking the m by their worst case (the solver's order breaking ties)
  // is exact; otherwise m is doubled, until it exceeds what there is.
  const double t = tolerances.Least();
  std::size_t asked = 2 * best + 8;
  for (;;) {
    std::vector<NetworkAnswer> answers = solver.Solve(target, asked);
    AddBands(answers, tolerances);
    std::stable_sort(answers.begin(), answers.end(),
                     [target](const NetworkAnswer& a, const NetworkAnswer& b) {
                       return WorstError(a, target) < WorstError(b, target);
                     });
    const bool all = answers.size() < asked;
    if (!all) {
      // The last answer by the solver's order has the largest |error|.
      double e = 0;
      for (const NetworkAnswer& a : answers) e = std::max(e, std::fabs(a.Error));
      const double unseen = t * target + e * (1 - t) - 4 * kRounding * (target + e);
      if (!(WorstError(answers[best - 1], target) < unseen)) {
        asked *= 2;
        continue;
      }
    }
    if (answers.size() > best) answers.resize(best);
    return answers;
  }
}

}  // namespace ohmpair
