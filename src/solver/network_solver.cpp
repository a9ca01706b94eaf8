// The network solver's checks and tables, and its queries handed to the searches and the keeper.
#include "solver/network_solver.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "solver/best_networks.h"
#include "solver/network_query.h"
#include "solver/sorted_table.h"

namespace ohmpair {

Parsed<NetworkSolver> NetworkSolver::Make(std::span<const double> parts, SolverOptions options) {
  if (options.MaxResistors < 1 || options.MaxResistors > kMaxNetworkResistors) {
    return Parsed<NetworkSolver>::Bad("the number of resistors must be 1 to 4, not " +
                                      std::to_string(options.MaxResistors));
  }
  for (const double part : parts) {
    if (!(part > 0) || !std::isfinite(part)) {
      return Parsed<NetworkSolver>::Bad("a part value must be positive and finite");
    }
  }
  std::vector<double> distinct(parts.begin(), parts.end());
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  // A network names its parts by 16-bit slots.
  if (distinct.size() > 0xffff) {
    return Parsed<NetworkSolver>::Bad("more than 65535 distinct part values");
  }
  return Parsed<NetworkSolver>::Good(NetworkSolver(std::move(distinct), options));
}

NetworkSolver::NetworkSolver(std::vector<double> parts, SolverOptions options)
    : parts_(std::move(parts)), options_(options) {
  auto tables = std::make_shared<SolverTables>();
  // Three resistors look pairs up one at a time; four also sweep pairs
  // against pairs, in siemens for the parallel joins of two groups.
  const bool pairs = options.MaxResistors >= 3;
  const bool four = options.MaxResistors >= 4;
  PairTablesWanted wanted;
  wanted.SeriesOhms = pairs && options.Shapes != ShapeFilter::ParallelOnly;
  wanted.ParallelOhms = pairs && options.Shapes != ShapeFilter::SeriesOnly;
  wanted.SeriesSiemens = four && options.Shapes == ShapeFilter::Any;
  wanted.ParallelSiemens = four && options.Shapes != ShapeFilter::SeriesOnly;
  BuildSolverTables(parts_, wanted, *tables);
  tables_ = std::move(tables);
}

std::vector<NetworkAnswer> NetworkSolver::Solve(double target, std::size_t best) const {
  if (!(target > 0) || !std::isfinite(target) || best == 0 || parts_.empty()) return {};
  BestNetworks kept(target, best, parts_);
  RunNetworkQuery(target, *tables_, options_.MaxResistors, options_.Shapes, kept);
  return kept.Answers();
}

}  // namespace ohmpair
