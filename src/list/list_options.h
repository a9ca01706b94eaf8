#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/program_state.h"

namespace ohmpair {

inline constexpr double kLowestTarget = 99.0;
inline constexpr double kHighestTarget = 2000000.0;

struct ListOptions {
  int16_t ToleranceClass = 2;  // 1 = E96, 2 = E48, 3 = E12
  Connection Mode = Connection::Series;
  bool Sorted = true;
  bool Help = false;
  std::vector<double> Targets;
};

struct ListParse {
  ListOptions options;
  std::string error;  // empty when the arguments were good
};

// Reads ohmpair-list's arguments (without the program name).
ListParse ParseListArguments(const std::vector<std::string_view>& args);

// A plain decimal number: optional sign, digits, optional point and digits.
// Anything else (exponents, letters, separators, blanks) is refused.
std::optional<double> ParsePlainDecimal(std::string_view text);

// Appends every match line for one target, in list order, one per line.
void AppendListing(std::string& out, ProgramState& state, double target, int16_t toleranceClass,
                   Connection mode, bool sorted);

std::string_view ListUsage();

}  // namespace ohmpair
