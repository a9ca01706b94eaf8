// The network solver: the best networks of one to four resistors for a target, over one part list.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "solver/network.h"
#include "values/parsed.h"

namespace ohmpair {

struct SolverTables;

// Which networks may answer: every shape, only all-series ones, or only
// all-parallel ones. A single resistor is both all-series and all-parallel.
enum class ShapeFilter : uint8_t { Any, SeriesOnly, ParallelOnly };

// The most the tables of two-resistor networks may take unless a front end
// allows more: they grow with the square of the part count, so a long
// values file or a wide range would otherwise take all the memory there is.
inline constexpr std::size_t kDefaultMemoryBudget = std::size_t{1} << 30;

struct SolverOptions {
  int MaxResistors = 2;  // 1..4; networks of fewer resistors count too
  ShapeFilter Shapes = ShapeFilter::Any;
  std::size_t MemoryBudget = kDefaultMemoryBudget;  // bytes, for the tables
  // Two resistors need no tables, but over many targets the sorted table of
  // every pair, built once, answers each with a look-up or two instead of
  // one per part. After this many targets solved the solver builds it (if
  // it fits the budget); unset, as many as building it costs in queries
  // (PairTablesPayAfter). Never for one target unless this is 0.
  std::optional<std::size_t> PairTablesAfter = std::nullopt;
};

struct NetworkAnswer {
  Network Net;
  double Total = 0;         // NetworkTotal(Net)
  double Error = 0;         // target - Total
  double ErrorPercent = 0;  // Error * 100 / target
  // The band (solver/network_band.h): Solve leaves both 0, AddBands and
  // SolveRanked set them.
  double Min = 0;
  double Max = 0;
};

// The best networks for a target out of one list of parts. Made once per
// parts list and options (the sorted tables of two-resistor networks are
// made there when more than two resistors are allowed), then asked per
// target; Solve is const and may run from several threads at once.
//
// The answers are exact and distinct: no network allowed is closer to the
// target than the first, and they come in order of |error|, then fewer
// resistors first, then by the values in text order compared one by one,
// smaller first, then by the NetworkText in byte order.
// Fewer than `best` only when fewer distinct networks exist.
class NetworkSolver {
 public:
  // No parts: every query gives no answers.
  NetworkSolver() = default;

  // The parts in ohms, in any order; repeats are dropped (every part may be
  // used up to MaxResistors times anyway). Error text for a part that is
  // not positive and finite, MaxResistors outside 1..4, more than 65535
  // distinct parts, or tables (TableBytes) above options.MemoryBudget,
  // refused before any is built.
  static Parsed<NetworkSolver> Make(std::span<const double> parts, SolverOptions options);
  // The same when some parts are few: quantities[i] is how many of
  // parts[i] one network may use (kUnlimited for no limit, as PartList
  // holds it; a value listed twice has the sum), and no answer uses more.
  // Empty: every part unlimited. Exact still: the K best of the networks
  // the quantities allow.
  static Parsed<NetworkSolver> Make(std::span<const double> parts, SolverOptions options,
                                    std::span<const uint32_t> quantities);

  // About the most the tables for this many distinct parts take while they
  // are built and after, in bytes.
  static std::size_t TableBytes(std::size_t partCount, SolverOptions options);

  // No answers for no parts, best == 0, or a target that is not positive
  // and finite (the front ends refuse that with a message as they read it).
  std::vector<NetworkAnswer> Solve(double target, std::size_t best) const;

  std::span<const double> Parts() const { return parts_; }
  // Beside Parts(), or empty when no part is limited.
  std::span<const uint32_t> Quantities() const { return quantities_; }
  const SolverOptions& Options() const { return options_; }

  // How many two-resistor queries cost about what building the pair tables
  // for this many parts costs: the default of PairTablesAfter. A run that
  // builds them then spends at most about twice what the better choice in
  // hindsight would have, and one with fewer targets never pays for them.
  static std::size_t PairTablesPayAfter(std::size_t partCount);

 private:
  NetworkSolver(std::vector<double> parts, std::vector<uint32_t> quantities, SolverOptions options);

  // The tables a query reads: the pair tables for two resistors once they
  // are built (counting the query towards them until then), else tables_.
  const SolverTables& TablesForQuery() const;

  // Shared by copies and by the threads that solve at once: the one query
  // that brings the count to the threshold builds the tables, the others
  // carry on without them until they are published.
  struct LatePairs {
    std::size_t Threshold = 0;
    std::atomic<std::size_t> Solved{0};
    std::atomic<const SolverTables*> Published{nullptr};
    std::unique_ptr<SolverTables> Built;  // written by the building query alone
  };

  std::vector<double> parts_;         // ascending, distinct
  std::vector<uint32_t> quantities_;  // beside parts_, or empty
  SolverOptions options_;
  std::shared_ptr<const SolverTables> tables_;  // shared by copies
  std::shared_ptr<LatePairs> latePairs_;        // two resistors only
};

}  // namespace ohmpair
