#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_record.h"
#include "values/more_series.h"

namespace ohmpair {

enum class ListFormat : int16_t { Text, Csv, Json };

// More threads than this would only wait on each other.
inline constexpr int kMostJobs = 256;

struct ListOptions {
  SeriesName Series = SeriesName::E48;  // --class 2, the calculator's default
  Connection Mode = Connection::Series;
  bool Sorted = true;
  ListFormat Format = ListFormat::Text;
  bool Help = false;
  bool Version = false;
  // Threads listing targets from stdin; 0 leaves it to the program.
  int Jobs = 0;
  // The targets given as arguments; none means one per line on stdin.
  std::vector<double> Targets;
};

struct ListParse {
  ListOptions options;
  std::string error;  // empty when the arguments were good
};

// Reads ohmpair-list's arguments (without the program name). Options and
// targets may come in any order; the later of --class and --series wins.
ListParse ParseListArguments(const std::vector<std::string_view>& args);

enum class TargetProblem : int16_t { None, Malformed, Milli, OutOfRange };

struct TargetReading {
  double Value = 0.0;
  TargetProblem Problem = TargetProblem::None;
};

// A target in any notation ReadResistance takes (4700, 4.7e3, 4k7, 4.7k,
// 470R, with an ohm unit or not); Problem is OutOfRange outside 99 to
// 2,000,000 ohms.
TargetReading ReadTarget(std::string_view text);

// The one-line message for a refused target, quoting it as QuotedInput
// does (escaped and cut short).
std::string TargetProblemText(std::string_view text, TargetProblem problem);

std::string_view ListUsage();

}  // namespace ohmpair
