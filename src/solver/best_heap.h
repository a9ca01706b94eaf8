// The K best candidates by an order, for K too large for a small sorted array.
#pragma once

#include <cstddef>
#include <limits>
#include <queue>
#include <vector>

namespace ohmpair {

// Candidates need an Error, the bar a newcomer must not exceed to have a
// chance; Less is the answer order, so the heap's top is the worst kept.
template <class Candidate, class Less>
class BestHeap {
 public:
  explicit BestHeap(std::size_t limit) : limit_(limit) {}

  double Bar() const { return bar_; }
  // The last of the K kept, once there are K.
  const Candidate* Worst() const { return heap_.size() == limit_ ? &heap_.top() : nullptr; }

  void Offer(const Candidate& c) {
    if (heap_.size() < limit_) {
      heap_.push(c);
    } else if (Less{}(c, heap_.top())) {
      heap_.pop();
      heap_.push(c);
    } else {
      return;
    }
    if (heap_.size() == limit_) bar_ = heap_.top().Error;
  }

  // Best first; the keeper is empty afterwards.
  std::vector<Candidate> TakeBestFirst() {
    std::vector<Candidate> best(heap_.size());
    for (auto slot = best.rbegin(); !heap_.empty(); heap_.pop()) *slot++ = heap_.top();
    return best;
  }

 private:
  std::size_t limit_;
  double bar_ = std::numeric_limits<double>::infinity();
  std::priority_queue<Candidate, std::vector<Candidate>, Less> heap_;
};

}  // namespace ohmpair
