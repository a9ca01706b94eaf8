#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "report/list_output.h"
#include "values/preferred_tables.h"

namespace ohmpair {

// What one thread makes of target lines: a mode's own reading, search and
// output. Every thread has its own, so it may keep any scratch state, but
// the bytes for a line must depend on the line's text and `first` alone:
// any thread may be handed any line.
class TargetLister {
 public:
  virtual ~TargetLister() = default;
  // What the output starts with, before the first target line.
  virtual void Begin(std::string& out) = 0;
  // Appends the output for one line's target text and returns true; or, for
  // a target it refuses, appends nothing, sets message (the text after
  // "line N: ") and returns false. first: no line has been listed before
  // this one.
  virtual bool List(std::string_view text, bool first, std::string& out, std::string& message) = 0;
  // What the output ends with; listedAny: some line was listed.
  virtual void End(bool listedAny, std::string& out) = 0;
};

using ListerFactory = std::function<std::unique_ptr<TargetLister>()>;

// The pair listing of ohmpair-list, through ListWriter.
std::unique_ptr<TargetLister> MakePairLister(const ListSettings& settings,
                                             const PreferredTables& tables);

// Lists the target lines read from fd on up to `jobs` threads, writing to
// out in input order exactly what one thread listing them in turn writes:
// the same bytes, each refused line's message on err after everything
// listed before it has been flushed, and what is ready flushed whenever the
// input has nothing waiting. Memory stays bounded however long the input
// and however slowly out is drained. Returns the exit status: 0, 1 after a
// refused line or a failed read or write, 2 when there was no target line
// at all. With one job the lines are listed in the calling thread.
int ListInParallel(int fd, int jobs, const ListerFactory& makeLister, std::FILE* out,
                   std::FILE* err);

// The default thread count: the cores this process may run on.
int AvailableCores();

}  // namespace ohmpair
