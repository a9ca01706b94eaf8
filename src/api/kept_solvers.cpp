// The kept network solvers: a small least-recently-used list of built solvers, behind one mutex.
// The mutex is never held while a solver is built.
#include "api/kept_solvers.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <future>
#include <list>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "api/cancel.h"

namespace ohmpair::api {

namespace {

using SharedSolver = std::shared_future<std::shared_ptr<const NetworkSolver>>;

struct KeptEntry {
  PartChoice Parts;
  SolverOptions Options;
  SharedSolver Solver;
  uint64_t Id = 0;  // which call builds it
};

struct Kept {
  std::mutex Lock;
  std::list<KeptEntry> Entries;  // most recently used first
  uint64_t LastId = 0;
};

// Never destroyed: a call still running on another thread when the program
// exits must not find it gone.
Kept& TheKept() {
  static Kept* const kKept = new Kept;
  return *kKept;
}

// Bit for bit: a range end or value a hair apart may pick other parts.
bool Matches(const KeptEntry& entry, const PartChoice& parts, SolverOptions options) {
  const PartChoice& kept = entry.Parts;
  return entry.Options.MaxResistors == options.MaxResistors &&
         entry.Options.Shapes == options.Shapes &&
         entry.Options.MemoryBudget == options.MemoryBudget &&
         entry.Options.PairTablesAfter == options.PairTablesAfter && kept.Series == parts.Series &&
         kept.Values == parts.Values && kept.Notes == parts.Notes &&
         kept.EachOnce == parts.EachOnce && kept.Range.Min == parts.Range.Min &&
         kept.Range.Max == parts.Range.Max && kept.Exclusions == parts.Exclusions;
}

// Another thread's build may take a while; the wait looks at the caller's
// flag now and then.
std::shared_ptr<const NetworkSolver> Await(const SharedSolver& solver) {
  while (solver.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    ThrowIfCancelled();
  }
  return solver.get();
}

}  // namespace

std::shared_ptr<const NetworkSolver> KeptSolver(const PartChoice& parts, SolverOptions options) {
  Kept& kept = TheKept();
  std::promise<std::shared_ptr<const NetworkSolver>> building;
  SharedSolver found;
  uint64_t mine = 0;
  {
    const std::lock_guard<std::mutex> lock(kept.Lock);
    const auto at = std::find_if(kept.Entries.begin(), kept.Entries.end(),
                                 [&](const KeptEntry& e) { return Matches(e, parts, options); });
    if (at != kept.Entries.end()) {
      kept.Entries.splice(kept.Entries.begin(), kept.Entries, at);
      found = at->Solver;
    } else {
      mine = ++kept.LastId;
      found = building.get_future().share();
      kept.Entries.push_front({parts, options, found, mine});
      if (kept.Entries.size() > kKeptSolvers) kept.Entries.pop_back();
    }
  }
  if (mine == 0) return Await(found);
  try {
    Parsed<PartList> values = ChosenStock(parts);
    if (!values.Ok()) throw std::invalid_argument(values.Error);
    Parsed<NetworkSolver> solver =
        NetworkSolver::Make(values.Value.Ohms, options, values.Value.Quantities);
    if (!solver.Ok()) throw std::invalid_argument(solver.Error);
    building.set_value(std::make_shared<const NetworkSolver>(std::move(solver.Value)));
  } catch (...) {
    // Those waiting get the same exception; later callers try afresh.
    building.set_exception(std::current_exception());
    const std::lock_guard<std::mutex> lock(kept.Lock);
    std::erase_if(kept.Entries, [&](const KeptEntry& e) { return e.Id == mine; });
  }
  return found.get();
}

}  // namespace ohmpair::api
