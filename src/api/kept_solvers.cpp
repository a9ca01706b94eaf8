// The kept network solvers and divider arms: small least-recently-used lists of built tables, each
// behind one mutex. The mutex is never held while a table is built.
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

template <class Built, class Options>
struct KeptEntry {
  PartChoice Parts;
  Options Asked;
  std::shared_future<std::shared_ptr<const Built>> Made;
  uint64_t Id = 0;  // which call builds it
};

template <class Built, class Options>
struct Kept {
  std::mutex Lock;
  std::list<KeptEntry<Built, Options>> Entries;  // most recently used first
  uint64_t LastId = 0;
};

// One list for each kind of table. Never destroyed: a call still running
// on another thread when the program exits must not find it gone.
template <class Built, class Options>
Kept<Built, Options>& TheKept() {
  static Kept<Built, Options>* const kKept = new Kept<Built, Options>;
  return *kKept;
}

// Bit for bit: a range end or value a hair apart may pick other parts.
bool SameChoice(const PartChoice& kept, const PartChoice& parts) {
  return kept.Series == parts.Series && kept.Values == parts.Values && kept.Notes == parts.Notes &&
         kept.EachOnce == parts.EachOnce && kept.Range.Min == parts.Range.Min &&
         kept.Range.Max == parts.Range.Max && kept.Exclusions == parts.Exclusions;
}

bool SameOptions(const SolverOptions& kept, const SolverOptions& options) {
  return kept.MaxResistors == options.MaxResistors && kept.Shapes == options.Shapes &&
         kept.MemoryBudget == options.MemoryBudget &&
         kept.PairTablesAfter == options.PairTablesAfter;
}

bool SameOptions(int keptResistors, int resistors) { return keptResistors == resistors; }

// Another thread's build may take a while; the wait looks at the caller's
// flag now and then.
template <class Built>
std::shared_ptr<const Built> Await(const std::shared_future<std::shared_ptr<const Built>>& made) {
  while (made.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    ThrowIfCancelled();
  }
  return made.get();
}

// The table kept for these parts and options, or the one `build` makes of
// the parts now, kept in place of the least recently used of `most`.
template <class Built, class Options, class Build>
std::shared_ptr<const Built> KeptOrBuilt(const PartChoice& parts, const Options& options,
                                         std::size_t most, const Build& build) {
  Kept<Built, Options>& kept = TheKept<Built, Options>();
  std::promise<std::shared_ptr<const Built>> building;
  std::shared_future<std::shared_ptr<const Built>> found;
  uint64_t mine = 0;
  {
    const std::lock_guard<std::mutex> lock(kept.Lock);
    const auto at = std::find_if(kept.Entries.begin(), kept.Entries.end(), [&](const auto& e) {
      return SameOptions(e.Asked, options) && SameChoice(e.Parts, parts);
    });
    if (at != kept.Entries.end()) {
      kept.Entries.splice(kept.Entries.begin(), kept.Entries, at);
      found = at->Made;
    } else {
      mine = ++kept.LastId;
      found = building.get_future().share();
      kept.Entries.push_front({parts, options, found, mine});
      if (kept.Entries.size() > most) kept.Entries.pop_back();
    }
  }
  if (mine == 0) return Await(found);
  try {
    Parsed<PartList> values = ChosenStock(parts);
    if (!values.Ok()) throw std::invalid_argument(values.Error);
    building.set_value(build(values.Value));
  } catch (...) {
    // Those waiting get the same exception; later callers try afresh.
    building.set_exception(std::current_exception());
    const std::lock_guard<std::mutex> lock(kept.Lock);
    std::erase_if(kept.Entries, [&](const auto& e) { return e.Id == mine; });
  }
  return found.get();
}

}  // namespace

std::shared_ptr<const NetworkSolver> KeptSolver(const PartChoice& parts, SolverOptions options) {
  return KeptOrBuilt<NetworkSolver>(parts, options, kKeptSolvers, [&](const PartList& values) {
    Parsed<NetworkSolver> solver = NetworkSolver::Make(values.Ohms, options, values.Quantities);
    if (!solver.Ok()) throw std::invalid_argument(solver.Error);
    return std::make_shared<const NetworkSolver>(std::move(solver.Value));
  });
}

std::shared_ptr<const DividerArms> KeptArms(const PartChoice& parts, int resistors) {
  return KeptOrBuilt<DividerArms>(parts, resistors, kKeptArms, [&](const PartList& values) {
    return std::make_shared<const DividerArms>(values.Ohms, resistors);
  });
}

}  // namespace ohmpair::api
