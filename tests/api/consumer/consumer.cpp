// A program as a user of the installed library writes it: the pairs for
// TARGET over SERIES (in parallel with a third argument), one CSV row each.
#include <charconv>
#include <cstdio>
#include <ohmpair/ohmpair.h>
#include <stdexcept>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  try {
    for (const ohmpair::Pair& p : ohmpair::pairs(argv[1], argv[2], argc > 3)) {
      char row[200];
      char* end = row;
      for (double v : {p.first_ohms, p.second_ohms, p.total_ohms, p.error_ohms, p.error_percent}) {
        end = std::to_chars(end, row + sizeof row, v).ptr;
        *end++ = ',';
      }
      std::printf("%.*s\n", static_cast<int>(end - row - 1), row);
    }
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }
}
