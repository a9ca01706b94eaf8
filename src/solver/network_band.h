// A network's band (its total with every part at an end of its tolerance) and the ranking by it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "solver/network.h"
#include "solver/network_solver.h"
#include "values/parts.h"

namespace ohmpair {

// How far each part may be off, as a fraction below 1: one tolerance for
// every part, or one per part value (an E96+E24 union holds parts of 1 %
// and of 5 %).
class BandTolerances {
 public:
  // Every part exact: a band as wide as the total.
  BandTolerances() = default;
  explicit BandTolerances(double all) : least_(all), most_(all) {}
  // values ascending and distinct, tolerances beside them. A value not
  // among them (which no solver over the same parts gives) takes the
  // widest, so that a band never promises more than the parts.
  BandTolerances(std::vector<double> values, std::vector<double> tolerances);

  double Of(double value) const;
  // The tightest and the widest of them.
  double Least() const { return least_; }
  double Most() const { return most_; }

 private:
  std::vector<double> values_;
  std::vector<double> tolerances_;
  double least_ = 0;
  double most_ = 0;
};

// The tolerances a network band takes for the parts of a choice (as
// ChosenStock makes them, the solver's parts): the caller's own values
// each their own (a stock line's), the one given filling in for those
// without, and with neither a part is taken as exact (as a measured one
// is); a series' parts the one given, else each part's own series' IEC
// tolerance. A value that two series of a union share takes the tighter,
// since it can be had to it: with E96+E24, 1k5 is a 1 % part and 1k6 a 5 %
// one.
BandTolerances ChosenPartTolerances(const PartChoice& choice, std::optional<double> given,
                                    const PartList& parts);

// The totals with every part at the low end of its tolerance and with
// every part at the high end. A series-parallel total grows with each of
// its parts, so these are the lowest and the highest it can be. They are
// worked out from the parts, each value v taken as v * (1 - t) and
// v * (1 + t) and the network evaluated as NetworkTotal evaluates it, not
// as total * (1 -+ t): with one tolerance for all the two agree but for
// rounding, and the band is what a reader recomputes from the parts.
struct NetworkBand {
  double Min = 0;
  double Max = 0;
};
NetworkBand BandOf(const Network& network, const BandTolerances& tolerances);

// Sets each answer's Min and Max to its band.
void AddBands(std::span<NetworkAnswer> answers, const BandTolerances& tolerances);

// How far the total may end up from the target anywhere in the band:
// max(|target - Min|, |target - Max|).
inline double WorstError(const NetworkAnswer& answer, double target) {
  return std::max(std::fabs(target - answer.Min), std::fabs(target - answer.Max));
}

// How the answers are ranked: by |target - total| (the solver's order), or
// by WorstError.
enum class NetworkRank : uint8_t { Nominal, WorstCase };

// The `best` answers of the solver for the target, ranked as `rank` asks,
// each with its band. By the worst case they come in order of WorstError,
// then as the solver orders them; exactly the first `best` of every network
// the solver allows ranked so, as with the solver's own ranking.
std::vector<NetworkAnswer> SolveRanked(const NetworkSolver& solver,
                                       const BandTolerances& tolerances, double target,
                                       std::size_t best, NetworkRank rank);

}  // namespace ohmpair
