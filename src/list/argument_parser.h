// Reading ohmpair-list's command line into its ListOptions, by the option table.
// Options that do not fit the run's mode are refused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "list/run_options.h"

namespace ohmpair {

struct ListParse {
  ListOptions Options;
  std::string Error;  // empty when the arguments were good
};

// Reads ohmpair-list's arguments (without the program name). Options and
// targets may come in any order; the later of --class and --series wins.
// Which mode a run is in follows from all its options, so the targets are
// read once the options are known, and an error among them or the options
// is reported for the argument that comes first.
ListParse ParseListArguments(const std::vector<std::string_view>& args);

}  // namespace ohmpair
