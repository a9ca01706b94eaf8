// The network solver's checks and tables, and its queries handed to the searches and the keeper.
#include "solver/network_solver.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "solver/best_networks.h"
#include "solver/network_query.h"
#include "solver/sorted_table.h"
#include "values/parts.h"

namespace ohmpair {

namespace {

// lateTwo: the pair tables two resistors build once they pay.
PairTablesWanted WantedTables(SolverOptions options, bool lateTwo = false) {
  // Three resistors look pairs up one at a time; four also sweep pairs
  // against pairs, in siemens for the parallel joins of two groups.
  const bool pairs = options.MaxResistors >= 3 || (lateTwo && options.MaxResistors == 2);
  const bool four = options.MaxResistors >= 4;
  PairTablesWanted wanted;
  wanted.SeriesOhms = pairs && options.Shapes != ShapeFilter::ParallelOnly;
  wanted.ParallelOhms = pairs && options.Shapes != ShapeFilter::SeriesOnly;
  wanted.SeriesSiemens = four && options.Shapes == ShapeFilter::Any;
  wanted.ParallelSiemens = four && options.Shapes != ShapeFilter::SeriesOnly;
  return wanted;
}

constexpr std::size_t kMebibyte = std::size_t{1} << 20;

// Rounded up, so that a refusal never names less than the budget.
std::string MebibytesText(std::size_t bytes) {
  return std::to_string((bytes + kMebibyte - 1) / kMebibyte) + " MiB";
}

}  // namespace

std::size_t NetworkSolver::TableBytes(std::size_t partCount, SolverOptions options) {
  // A table entry is its value, its id and up to one bucket start; a
  // siemens table lives beside the ohms one it is made from.
  constexpr std::size_t kEntryBytes = sizeof(double) + 2 * sizeof(uint32_t);
  const PairTablesWanted wanted = WantedTables(options);
  const std::size_t pairTables = std::size_t{wanted.SeriesOhms || wanted.SeriesSiemens} +
                                 std::size_t{wanted.SeriesSiemens} +
                                 std::size_t{wanted.ParallelOhms || wanted.ParallelSiemens} +
                                 std::size_t{wanted.ParallelSiemens};
  const std::size_t pairs = partCount * (partCount + 1) / 2;
  return (pairTables * pairs + 2 * partCount) * kEntryBytes;
}

Parsed<NetworkSolver> NetworkSolver::Make(std::span<const double> parts, SolverOptions options) {
  return Make(parts, options, {});
}

Parsed<NetworkSolver> NetworkSolver::Make(std::span<const double> parts, SolverOptions options,
                                          std::span<const uint32_t> quantities) {
  if (options.MaxResistors < 1 || options.MaxResistors > kMaxNetworkResistors) {
    return Parsed<NetworkSolver>::Bad("the number of resistors must be 1 to 4, not " +
                                      std::to_string(options.MaxResistors));
  }
  if (!quantities.empty() && quantities.size() != parts.size()) {
    return Parsed<NetworkSolver>::Bad("the parts and their quantities differ in number");
  }
  for (const double part : parts) {
    if (!(part > 0) || !std::isfinite(part)) {
      return Parsed<NetworkSolver>::Bad("a part value must be positive and finite");
    }
    if (!kPartBounds.Contains(part)) {
      return Parsed<NetworkSolver>::Bad("a part value must lie within " +
                                        std::string(kPartBoundsText));
    }
  }
  std::vector<double> distinct;
  std::vector<uint32_t> counts;
  if (quantities.empty()) {
    distinct.assign(parts.begin(), parts.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  } else {
    std::vector<std::pair<double, uint32_t>> stock;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (quantities[i] > 0) stock.emplace_back(parts[i], quantities[i]);
    }
    std::sort(stock.begin(), stock.end());
    for (const auto& [part, count] : stock) {
      if (!distinct.empty() && distinct.back() == part) {
        uint32_t& sum = counts.back();
        sum =
            sum == kUnlimited || count == kUnlimited
                ? kUnlimited
                : static_cast<uint32_t>(std::min<uint64_t>(uint64_t{sum} + count, kUnlimited - 1));
        continue;
      }
      distinct.push_back(part);
      counts.push_back(count);
    }
    // No part short of what a network of MaxResistors may need: no check.
    const auto plenty = [&](uint32_t c) {
      return c >= static_cast<uint32_t>(options.MaxResistors);
    };
    if (std::all_of(counts.begin(), counts.end(), plenty)) counts.clear();
  }
  // A network names its parts by 16-bit slots.
  if (distinct.size() > 0xffff) {
    return Parsed<NetworkSolver>::Bad("more than 65535 distinct part values");
  }
  if (const std::size_t bytes = TableBytes(distinct.size(), options);
      bytes > options.MemoryBudget) {
    return Parsed<NetworkSolver>::Bad(std::to_string(distinct.size()) +
                                      " distinct parts would need " + MebibytesText(bytes) +
                                      " for the solver's tables, more than the memory budget of " +
                                      MebibytesText(options.MemoryBudget));
  }
  return Parsed<NetworkSolver>::Good(
      NetworkSolver(std::move(distinct), std::move(counts), options));
}

std::size_t NetworkSolver::PairTablesPayAfter(std::size_t partCount) {
  // Building costs about 8 ns a pair and table (two tables); a query over
  // them saves about half a microsecond for E96 (more at K = 10), a little
  // less for E24, so one query pays for about 32 pairs.
  constexpr std::size_t kPairsAQueryPays = 32;
  return partCount * (partCount + 1) / 2 / kPairsAQueryPays;
}

NetworkSolver::NetworkSolver(std::vector<double> parts, std::vector<uint32_t> quantities,
                             SolverOptions options)
    : parts_(std::move(parts)), quantities_(std::move(quantities)), options_(options) {
  auto tables = std::make_shared<SolverTables>();
  BuildSolverTables(parts_, WantedTables(options), *tables);
  tables_ = std::move(tables);
  SolverOptions withPairs = options;
  withPairs.MaxResistors = 3;
  if (options.MaxResistors == 2 && parts_.size() > 1 &&
      TableBytes(parts_.size(), withPairs) <= options.MemoryBudget) {
    latePairs_ = std::make_shared<LatePairs>();
    latePairs_->Threshold = options.PairTablesAfter.value_or(PairTablesPayAfter(parts_.size()));
  }
}

const SolverTables& NetworkSolver::TablesForQuery() const {
  if (!latePairs_) return *tables_;
  LatePairs& late = *latePairs_;
  if (const SolverTables* built = late.Published.load(std::memory_order_acquire)) return *built;
  // Exactly one query sees the count reach the threshold (0 counts as 1).
  if (late.Solved.fetch_add(1, std::memory_order_relaxed) + 1 !=
      std::max<std::size_t>(late.Threshold, 1)) {
    return *tables_;
  }
  try {
    auto tables = std::make_unique<SolverTables>();
    BuildSolverTables(parts_, WantedTables(options_, true), *tables);
    late.Built = std::move(tables);
  } catch (const std::bad_alloc&) {
    // The tables only save time: without them every query still answers.
    return *tables_;
  }
  late.Published.store(late.Built.get(), std::memory_order_release);
  return *late.Built;
}

std::vector<NetworkAnswer> NetworkSolver::Solve(double target, std::size_t best) const {
  if (!(target > 0) || !std::isfinite(target) || best == 0 || parts_.empty()) return {};
  BestNetworks kept(target, best, parts_, quantities_);
  RunNetworkQuery(target, TablesForQuery(), options_.MaxResistors, options_.Shapes, kept);
  return kept.Answers();
}

}  // namespace ohmpair
