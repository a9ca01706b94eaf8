// Each mode of ohmpair-list as a lister: its step from an input item to the bytes it writes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "list/run_options.h"
#include "list/target_lister.h"
#include "report/list_output.h"

namespace ohmpair {

// One mode's step from an input item to its output, for the loop over the
// arguments and the driver that reads standard input. For networks and
// dividers the bytes for an item depend on the item and `first` alone, and
// their listers change nothing in themselves after they are made, so one
// of them may serve several worker threads at once and any worker may be
// handed any line (making one per worker would build the solver's tables
// again for each). The pair listing keeps the calculator's writer, which
// counts its targets and reuses one search record, and lists the
// arguments alone.
class ModeLister : public TargetLister {
 public:
  explicit ModeLister(const ListOptions& options) : options_(options) {}
  // A line's text, read as the run's mode reads its goals (ReadGoal).
  bool List(std::string_view text, bool first, std::string& out, std::string& message) override;
  // The same for an item the arguments have already read (a target in
  // ohms, a ratio, or an output voltage with --vref); a note as List's.
  virtual bool ListValue(double value, bool first, std::string& out, std::string& message) = 0;

 protected:
  const ListOptions& Options() const { return options_; }

 private:
  ListOptions options_;
};

// The calculator-style pair listing, through ListWriter, for the arguments
// (standard input is listed, with any number of jobs, by listers from
// MakePairLister, one per thread).
std::unique_ptr<ModeLister> MakeSerialPairLister(const ListOptions& options,
                                                 const ListSettings& settings);

// A worker's handle on a lister that keeps no state (networks, dividers):
// every call goes to `shared`, which must outlive it.
std::unique_ptr<TargetLister> ShareLister(ModeLister& shared);

struct ListerSetup {
  std::unique_ptr<ModeLister> Lister;
  std::string Error;    // one line, when there is no lister
  int Status = 0;       // 2 for bad parts, 1 when the bounds leave no pair
  std::string Warning;  // one line or empty: exclusions that matched no part
};

// Builds the parts and the solver the options of a network or divider run
// ask for, once, and a lister over them.
ListerSetup MakeExactLister(const ListOptions& options);

}  // namespace ohmpair
