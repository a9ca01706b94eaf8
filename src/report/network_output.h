// The network listing's writer: the best networks for each target as text, CSV or JSON.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "report/list_format.h"
#include "solver/network_band.h"
#include "solver/network_solver.h"

namespace ohmpair {

inline constexpr std::string_view kNetworkCsvHeader =
    "target,network,resistors,total_ohms,error_ohms,error_percent,min_ohms,max_ohms\n";

struct NetworkListing {
  ListFormat Format = ListFormat::Text;
  std::size_t Best = 10;
  // For the text header of each target: "E48, 1R to 10M" (PartsDescription).
  std::string Parts;
  // For each answer's band, and the ranking by it.
  BandTolerances Tolerances;
  NetworkRank Rank = NetworkRank::Nominal;
};

// Writes the best networks, target by target, into a buffer the caller
// flushes: Begin once, Add per target, End once. It keeps no state, and
// the bytes for a target depend on the target and `first` (no target was
// written before it) alone, so any number of threads may share one.
class NetworkWriter {
 public:
  NetworkWriter(const NetworkSolver& solver, NetworkListing listing);

  void Begin(std::string& out) const;
  // Solves for the target and appends its block.
  void Add(std::string& out, double target, bool first) const;
  // Appends a block of answers already found for the target, with their
  // bands (SolveRanked).
  void Append(std::string& out, double target, std::span<const NetworkAnswer> answers,
              bool first) const;
  // listedAny: some target was written.
  void End(std::string& out, bool listedAny) const;

 private:
  const NetworkSolver& solver_;
  NetworkListing listing_;
};

// "up to 3 resistors", "up to 2 resistors in parallel" and the like, for headers.
std::string NetworkKindText(const SolverOptions& options);

}  // namespace ohmpair
