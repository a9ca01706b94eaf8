// The K-best keeper: the networks a query's searches offer, narrowed to the best few and ranked.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "solver/inline_buffer.h"
#include "solver/network.h"
#include "solver/network_solver.h"

namespace ohmpair {

// Indices into the part list, one per resistor of a network.
using PartSlots = std::array<uint16_t, kMaxNetworkResistors>;

// The candidates for the best `capacity` networks. The searches offer each
// distinct network at most once, so the capacity-th smallest error offered
// so far bounds the answers; a candidate is kept when it is within that
// bound, by its error as the search worked it out, and only the few kept
// are brought to canonical form and ranked exactly at the end.
class BestNetworks {
 public:
  // The searches work out totals in whatever order suits them, which can
  // differ from the canonical evaluation by a few units in the last place; a
  // candidate is looked at when it is within this much more than the bound,
  // and ranked by its canonical total.
  static constexpr double kSlack = 1e-12;

  // Networks tied exactly at the bound never narrow it (a target that a
  // million "100 + tiny" meet), so the candidates are cut to the best
  // capacity whenever they reach this many, or four times the capacity:
  // those cut have capacity distinct networks before them already. Ordinary
  // queries rarely get there (a whole-ohm target over E96 with four
  // resistors now and then: cutting at 8192 cost them 5 % more work).
  static constexpr std::size_t kLeastCompaction = std::size_t{1} << 16;

  // capacity >= 1; parts: the part list the slots index, which must outlive
  // the keeper, as must quantities: how many of each part a network may
  // use, or empty for no limit. A network using more is refused before it
  // counts towards the bound, so the bound stays that of the capacity best
  // networks allowed and the searches, which offer all within it, find
  // them all.
  BestNetworks(double target, std::size_t capacity, std::span<const double> parts,
               std::span<const uint32_t> quantities = {})
      : target_(target),
        capacity_(capacity),
        compactAt_(std::max(kLeastCompaction, 4 * capacity)),
        parts_(parts),
        quantities_(quantities) {
    if (capacity > kFewAnswers) heap_.reserve(std::min<std::size_t>(capacity, 4096));
  }
  BestNetworks(const BestNetworks&) = delete;
  BestNetworks& operator=(const BestNetworks&) = delete;

  // No network whose |error| is above this can be an answer.
  double Bound() const { return bound_; }

  // capacity: how many distinct networks the bound needs behind it.
  std::size_t Capacity() const { return capacity_; }

  // How many candidates are held, which is what a query's memory grows with.
  std::size_t CandidateCount() const { return candidates_.size(); }

  // A bound that capacity distinct networks of the search are known to
  // meet, before they are offered: the bound offered networks set can only
  // come down to it or below, so the answers stay the same, but the walks
  // start narrow instead of narrowing one offer at a time.
  void Seed(double bound) {
    // The seeding networks' parts are not known, so their stock is not.
    if (!quantities_.empty()) return;
    seed_ = std::min(seed_, bound);
    bound_ = std::min(bound_, seed_);
  }

  // slots: part indices in the shape's text order, not yet canonical;
  // total: as the search worked it out. True when the bound narrowed.
  bool Offer(NetworkShape shape, PartSlots slots, double total) {
    const double error = std::fabs(target_ - total);
    if (error > bound_) return false;
    if (!quantities_.empty() && !InStock(shape, slots)) return false;
    if (candidates_.size() == compactAt_) [[unlikely]]
      Compact();
    candidates_.push_back({error, shape, slots});
    return capacity_ > kFewAnswers ? KeepInHeap(error) : KeepInOrder(error);
  }

  // The best distinct networks among those offered, at most capacity, in
  // the order NetworkSolver::Solve gives them, each canonical and with its
  // canonical total.
  std::vector<NetworkAnswer> Answers() const;

 private:
  static constexpr double kInfinity = std::numeric_limits<double>::infinity();

  // Up to this many answers the errors are kept in order, which beats a
  // heap at such sizes; above, a max-heap.
  static constexpr std::size_t kFewAnswers = 64;

  // Whether no part of the network is used more often than its quantity.
  bool InStock(NetworkShape shape, const PartSlots& slots) const {
    const int n = ResistorCount(shape);
    for (int i = 0; i < n; ++i) {
      uint32_t uses = 0;
      for (int j = 0; j < n; ++j)
        uses += slots[static_cast<std::size_t>(j)] == slots[static_cast<std::size_t>(i)];
      if (uses > quantities_[slots[static_cast<std::size_t>(i)]]) return false;
    }
    return true;
  }

  // Cuts the candidates to the best capacity, ranked as Answers ranks them.
  void Compact();

  // Both keep the capacity smallest errors; true when the bound narrowed.
  bool KeepInOrder(double error) {
    double* const errors = smallest_;
    std::size_t n = smallestCount_;
    if (n == capacity_) {
      if (error >= errors[n - 1]) return false;
    } else {
      errors[n] = kInfinity;
      smallestCount_ = ++n;
    }
    // The place of a new error is unforeseeable, so a loop that stops there
    // is a mispredicted branch per offer (a third of those in a query);
    // instead every slot takes min(itself, max(the one below, error)),
    // which inserts it into the ascending run (the last one falls off).
    // Upwards, the slot below carried as it was: walked downwards, the
    // compiler's paired loads overlapped the pair just stored, and waited
    // for it on every step.
    double below = error;  // the first slot takes min(itself, error)
    for (std::size_t j = 0; j < n; ++j) {
      const double was = errors[j];
      errors[j] = std::min(was, std::max(below, error));
      below = was;
    }
    if (smallestCount_ < capacity_) return false;
    bound_ = std::min(seed_,
                      errors[smallestCount_ - 1] + kSlack * (errors[smallestCount_ - 1] + target_));
    return true;
  }

  bool KeepInHeap(double error) {
    if (heap_.size() == capacity_) {
      if (error >= heap_.front()) return false;
      std::pop_heap(heap_.begin(), heap_.end());
      heap_.back() = error;
    } else {
      heap_.push_back(error);
    }
    std::push_heap(heap_.begin(), heap_.end());
    if (heap_.size() < capacity_) return false;
    bound_ = std::min(seed_, heap_.front() + kSlack * (heap_.front() + target_));
    return true;
  }

  struct Candidate {
    double AbsError;
    NetworkShape Shape;
    PartSlots Slots;
  };

  double target_;
  std::size_t capacity_;
  std::size_t compactAt_;
  std::span<const double> parts_;
  std::span<const uint32_t> quantities_;
  double smallest_[kFewAnswers];  // the first smallestCount_ used, ascending
  std::size_t smallestCount_ = 0;
  std::vector<double> heap_;
  InlineBuffer<Candidate, 512> candidates_;
  double bound_ = kInfinity;
  double seed_ = kInfinity;
};

}  // namespace ohmpair
