// Standard input's target lines listed on several threads, the bytes as one thread writes them.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>

#include "list/target_lister.h"
#include "report/list_output.h"
#include "values/preferred_tables.h"

namespace ohmpair {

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
