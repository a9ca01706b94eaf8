#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "list/list_options.h"
#include "list/list_output.h"

namespace ohmpair {

// One mode's step from an input item to its output, for the driver that
// reads arguments or standard input and flushes. For networks and
// dividers the bytes for an item depend on the item and `first` alone, and
// their listers change nothing in themselves after they are made, so one
// of them may serve several worker threads at once and any worker may be
// handed any line (making one per worker would build the solver's tables
// again for each). The pair listing keeps the calculator's writer, which
// counts its targets and reuses one search record, and is run by one
// thread.
class ModeLister {
 public:
  explicit ModeLister(const ListOptions& options) : options_(options) {}
  virtual ~ModeLister() = default;
  // What the output starts with, before the first item.
  virtual void Begin(std::string& out) = 0;
  // Appends the output for one line's text and returns true; or, for an
  // item it refuses, appends nothing, sets message (the text after
  // "line N: ") and returns false. first: nothing was listed before.
  bool List(std::string_view text, bool first, std::string& out, std::string& message);
  // The same for an item the arguments have already read (a target in
  // ohms, a ratio, or an output voltage with --vref).
  virtual bool ListValue(double value, bool first, std::string& out, std::string& message) = 0;
  // What the output ends with; listedAny: some item was listed.
  virtual void End(bool listedAny, std::string& out) = 0;

 protected:
  const ListOptions& Options() const { return options_; }

 private:
  ListOptions options_;
};

// The calculator-style pair listing, through ListWriter.
std::unique_ptr<ModeLister> MakePairLister(const ListOptions& options, const ListSettings& settings);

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
