// What both divider searches share to keep one answer per value: when two values are one, how far
// from the wanted impedance a total lies, and the bar the best distinct values set.
#pragma once

#include <algorithm>
#include <array>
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
// once (SameValue), with the slack their grouping needs. Ascending, equal
// errors in the order met. For the K a front end asks for they lie in a
// small sorted array, walked from the best to the end of the window of
// like errors (a newcomer usually beats most of those kept, so from the
// worst the walk went nearly the whole way), then back through the window
// to the newcomer's place; a tree's walk, its nodes and a binary search
// took half of a one-per-ratio offer in WebAssembly, twice their native
// time, and a binary search in the array is slower there than the walk.
// For a K in the thousands, where moving the array would cost more, they
// lie in the tree.
class DistinctBar {
 public:
  DistinctBar(std::size_t limit, double wanted) : limit_(limit), wanted_(wanted) {}

  double Bar() const { return slackBar_; }

  void Note(double error, double value) {
    const double slack = Slack(error);
    const bool added = limit_ <= kFew ? AddFew(error, value, error - slack, error + slack)
                                      : AddMany(error, value, error - slack, error + slack);
    if (!added) return;
    const std::size_t size = limit_ <= kFew ? size_ : errors_.size();
    if (size == limit_) {
      bar_ = limit_ <= kFew ? few_[size_ - 1].Error : std::prev(errors_.end())->first;
      slackBar_ = bar_ + Slack(bar_);
    }
  }

 private:
  static constexpr std::size_t kFew = 32;

  double Slack(double error) const { return 4 * kSameValue * (std::fabs(wanted_) + error); }

  // Each adds the error and its value after the equal errors and keeps the
  // first limit_, unless a value SameValue as this one has an error from
  // low to high (low <= error <= high); false then.
  bool AddFew(double error, double value, double low, double high) {
    std::size_t past = 0;  // past the window
    while (past < size_ && few_[past].Error <= high) ++past;
    for (std::size_t i = past; i > 0 && few_[i - 1].Error >= low; --i) {
      if (SameValue(few_[i - 1].Value, value)) return false;
    }
    std::size_t at = past;
    while (at > 0 && few_[at - 1].Error > error) --at;
    // A full array's worst moves into the spare place, out of count.
    for (std::size_t i = size_; i > at; --i) few_[i] = few_[i - 1];
    few_[at] = {error, value};
    if (size_ < limit_) ++size_;
    return true;
  }

  bool AddMany(double error, double value, double low, double high) {
    for (auto it = errors_.lower_bound(low); it != errors_.end() && it->first <= high; ++it) {
      if (SameValue(it->second, value)) return false;
    }
    errors_.emplace(error, value);
    if (errors_.size() > limit_) errors_.erase(std::prev(errors_.end()));
    return true;
  }

  struct Entry {
    double Error;
    double Value;
  };

  std::size_t limit_;
  double wanted_;
  double bar_ = std::numeric_limits<double>::infinity();
  double slackBar_ = std::numeric_limits<double>::infinity();  // what Bar() gives
  std::array<Entry, kFew + 1> few_;                            // limit_ <= kFew
  std::size_t size_ = 0;
  std::multimap<double, double> errors_;  // error, value; limit_ > kFew
};

}  // namespace ohmpair
