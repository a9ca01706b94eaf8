// A program as a user of the installed library writes it: pairs or networks, as CSV rows.
// The pairs for TARGET over SERIES (in parallel with a third argument), one CSV row each; or with
// "networks N" after them the best networks of up to N resistors, a row each: the network's text,
// then its total.
#include <ohmpair/ohmpair.h>

#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string_view>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  try {
    if (argc == 5 && std::string_view(argv[3]) == "networks") {
      ohmpair::NetworkOptions options;
      options.parts.series = argv[2];
      options.resistors = argv[4][0] - '0';
      for (const ohmpair::NetworkRow& n : ohmpair::networks(argv[1], options)) {
        char total[40];
        *std::to_chars(total, total + sizeof total - 1, n.total_ohms).ptr = '\0';
        std::printf("%s,%s\n", n.network.c_str(), total);
      }
      return 0;
    }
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
