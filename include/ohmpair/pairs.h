// The calculator's series and parallel pair lists for a target, from the public library.
#pragma once

// The calculator's pair lists: every pair of preferred values its search
// visits for a target, in series or in parallel, ordered by error or in
// the order found, with the figures of its result page.

#include <string_view>
#include <vector>

namespace ohmpair {

// One row of a result page, the very doubles `ohmpair-list --format csv`
// prints in its columns of the same names.
struct Pair {
  double first_ohms = 0.0;
  // 0 in a row that is a single preferred value on its own (a series
  // search lists one lying just above the target).
  double second_ohms = 0.0;
  // first + second in series, first x second / (first + second) in parallel.
  double total_ohms = 0.0;
  // target minus total: positive when the pair falls short.
  double error_ohms = 0.0;
  // error_ohms x 100 / target.
  double error_percent = 0.0;
};

// The accepted targets, in ohms, both ends included.
inline constexpr double lowest_target = 99.0;
inline constexpr double highest_target = 2000000.0;

// A target as ohmpair-list reads it: plain ("4700", "4700.5"), RKM ("4k7",
// "2M2", "4R7", "2G2") or with a multiplier ("4.7k", "470R", "1.5G"),
// optionally followed by "ohm", "ohms" or the ohm sign; k/K kilo, M mega,
// G giga, R/r ohms. The value is the double nearest to the decimal
// written.
// Throws std::invalid_argument with ohmpair-list's message for a text that
// is no resistance, uses a lower-case m, or lies outside 99 to 2,000,000
// ohms ("target '4m7': a lower-case m would mean milli (write M for mega,
// k for kilo)").
double read_target(std::string_view text);

// The pairs for target, as the calculator lists them: the search over the
// series (a name as series() takes it, or a caller's own values as the
// other series() takes them) in series or, with parallel, in parallel;
// ordered by ascending total (error from furthest below the target to
// furthest above, as on the result page), or with ordered false in the
// order the search found them. A text target is read as read_target()
// reads it; a number must lie within lowest_target..highest_target.
// Throws std::invalid_argument with the same messages as series(),
// read_target() and ohmpair-list.
std::vector<Pair> pairs(double target, std::string_view series = "E48", bool parallel = false,
                        bool ordered = true);
std::vector<Pair> pairs(std::string_view target, std::string_view series = "E48",
                        bool parallel = false, bool ordered = true);
std::vector<Pair> pairs(double target, const std::vector<double>& values, bool parallel = false,
                        bool ordered = true);
std::vector<Pair> pairs(std::string_view target, const std::vector<double>& values,
                        bool parallel = false, bool ordered = true);

}  // namespace ohmpair
