#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "list/list_options.h"

int main(int argc, char** argv) {
  using namespace ohmpair;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const ListParse parse = ParseListArguments(args);
  if (!parse.error.empty()) {
    std::fprintf(stderr, "ohmpair-list: %s\n", parse.error.c_str());
    return 2;
  }
  if (parse.options.Help) {
    std::fwrite(ListUsage().data(), 1, ListUsage().size(), stdout);
    return 0;
  }
  ProgramState state;
  LoadPreferredTables(state.Tables);
  std::string out;
  for (const double target : parse.options.Targets) {
    AppendListing(out, state, target, parse.options.ToleranceClass, parse.options.Mode,
                  parse.options.Sorted);
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
