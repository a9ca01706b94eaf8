// One call of the public networks() in a fresh process, for `perf stat`: the one-shot cost a caller
// sees. Usage: ohmpair_one_call [TARGET [SERIES [RESISTORS]]] (default 4700 E96 3, parts 10 ohms to
// 1 Mohm).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ohmpair/solver.h"

int main(int argc, char** argv) {
  ohmpair::NetworkOptions options;
  options.parts.series = argc > 2 ? argv[2] : "E96";
  options.parts.range = {10, 1e6};
  options.resistors = argc > 3 ? std::atoi(argv[3]) : 3;
  const std::string target = argc > 1 ? argv[1] : "4700";
  const auto start = std::chrono::steady_clock::now();
  const std::vector<ohmpair::NetworkRow> rows = ohmpair::networks(target, options);
  const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
  std::printf("%zu networks, the best %s; the call took %.0f us\n", rows.size(),
              rows.empty() ? "none" : rows.front().network.c_str(), took.count());
  return 0;
}
