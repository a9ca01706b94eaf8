// What both divider searches share to keep one answer per value: when two values are one, how far
// from the wanted impedance a total lies, and the bar the best distinct values set.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <map>

namespace ohmpair {

// Values closer than this (relatively) are one: the same ratio at another
// scale, with the rounding of parts that are not exact in binary.
inline constexpr double kSameValue = 1e-12;

inline bool SameValue(double a, double b) {
  return std::fabs(a - b) <= kSameValue * std::max(std::fabs(a), std::fabs(b));
}

// How far a total lies from the wanted impedance, on a log scale.
inline double ImpedanceDistance(double total, double impedance) {
  return std::fabs(std::log(total / impedance));
}

// The error a newcomer must not exceed to be among the `limit` best
// distinct values: the errors of the best values met so far, each value
// once (SameValue), with the slack their grouping needs.
class DistinctBar {
 public:
  DistinctBar(std::size_t limit, double wanted) : limit_(limit), wanted_(wanted) {}

  double Bar() const { return bar_ + Slack(bar_); }

  void Note(double error, double value) {
    const double slack = Slack(error);
    for (auto it = errors_.lower_bound(error - slack);
         it != errors_.end() && it->first <= error + slack; ++it) {
      if (SameValue(it->second, value)) return;
    }
    errors_.emplace(error, value);
    if (errors_.size() > limit_) errors_.erase(std::prev(errors_.end()));
    if (errors_.size() == limit_) bar_ = std::prev(errors_.end())->first;
  }

 private:
  double Slack(double error) const { return 4 * kSameValue * (std::fabs(wanted_) + error); }

  std::size_t limit_;
  double wanted_;
  double bar_ = std::numeric_limits<double>::infinity();
  std::multimap<double, double> errors_;  // error, value
};

}  // namespace ohmpair
