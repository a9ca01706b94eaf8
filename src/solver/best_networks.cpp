// The K-best keeper's final ranking: the kept candidates made canonical, sorted and cut to size.
#include "solver/best_networks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace ohmpair {

namespace {

struct Kept {
  double AbsError;
  double Total;
  int Resistors;
  Network Net;
};

// Exact ties are common (sums of whole ohms), so the values decide before
// the text, which is dear to write.
bool TieBefore(const Kept& a, const Kept& b) {
  if (a.Resistors != b.Resistors) return a.Resistors < b.Resistors;
  for (std::size_t i = 0; i < kMaxNetworkResistors; ++i) {
    if (a.Net.Values[i] != b.Net.Values[i]) return a.Net.Values[i] < b.Net.Values[i];
  }
  if (a.Net.Shape == b.Net.Shape) return false;
  return NetworkText(a.Net) < NetworkText(b.Net);
}

// The error decides almost always; this much is worth inlining.
inline bool Before(const Kept& a, const Kept& b) {
  return a.AbsError != b.AbsError ? a.AbsError < b.AbsError : TieBefore(a, b);
}

// Up to this many candidates left at the end are sorted in place.
constexpr std::size_t kFewKept = 48;

}  // namespace

void BestNetworks::Compact() {
  // Ranked by the canonical networks, as Answers ranks them, but the
  // candidates themselves are kept, so Answers sees just what it would
  // have seen of them.
  struct Ranked {
    Kept K;
    std::size_t Index;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(candidates_.size());
  std::size_t index = 0;
  for (const Candidate& c : candidates_) {
    if (c.AbsError <= bound_) {
      Ranked& r = ranked.emplace_back();
      r.Index = index;
      r.K.Net.Shape = c.Shape;
      r.K.Resistors = ResistorCount(c.Shape);
      for (std::size_t i = 0; i < kMaxNetworkResistors; ++i) {
        r.K.Net.Values[i] = static_cast<int>(i) < r.K.Resistors ? parts_[c.Slots[i]] : 0;
      }
      Canonicalize(r.K.Net);
      r.K.Total = NetworkTotal(r.K.Net);
      r.K.AbsError = std::fabs(target_ - r.K.Total);
    }
    ++index;
  }
  // Only the first capacity are kept: picked and sorted alone, unless a
  // repeat among them (which sorts next to its twin) calls for the rest.
  const auto before = [](const Ranked& a, const Ranked& b) { return Before(a.K, b.K); };
  const auto same = [](const Ranked& a, const Ranked& b) { return a.K.Net == b.K.Net; };
  const auto wanted =
      ranked.begin() + static_cast<std::ptrdiff_t>(std::min(ranked.size(), capacity_));
  std::partial_sort(ranked.begin(), wanted, ranked.end(), before);
  if (std::adjacent_find(ranked.begin(), wanted, same) != wanted) {
    std::sort(ranked.begin(), ranked.end(), before);
  }
  std::vector<Candidate> best;
  best.reserve(std::min(ranked.size(), capacity_));
  for (std::size_t i = 0; i < ranked.size() && best.size() < capacity_; ++i) {
    if (i > 0 && ranked[i].K.Net == ranked[i - 1].K.Net) continue;
    best.push_back(candidates_.begin()[ranked[i].Index]);
  }
  candidates_.Truncate(0);
  for (const Candidate& c : best) candidates_.push_back(c);
}

std::vector<NetworkAnswer> BestNetworks::Answers() const {
  InlineBuffer<Kept, 128> kept;
  for (const Candidate& c : candidates_) {
    if (c.AbsError > bound_) continue;
    // Made in place: a network made aside, put in order value by value
    // and then copied in wider pieces, stalls the copy on every one.
    Kept& k = kept.Add();
    k.Net.Shape = c.Shape;
    k.Resistors = ResistorCount(c.Shape);
    for (std::size_t i = 0; i < kMaxNetworkResistors; ++i) {
      k.Net.Values[i] = static_cast<int>(i) < k.Resistors ? parts_[c.Slots[i]] : 0;
    }
    Canonicalize(k.Net);
    k.Total = NetworkTotal(k.Net);
    k.AbsError = std::fabs(target_ - k.Total);
  }
  const std::size_t n = kept.size();
  std::vector<NetworkAnswer> answers;
  // Field by field: a whole record built aside and copied in is read back
  // in wider pieces than it was written, which stalls the copy.
  const auto answer = [&](const Kept& k) {
    NetworkAnswer& a = answers.emplace_back();
    a.Net = k.Net;
    a.Total = k.Total;
    a.Error = target_ - k.Total;
    a.ErrorPercent = a.Error * 100 / target_;
  };
  if (n <= kFewKept) {
    // About capacity survive the final bound as a rule: an insertion sort
    // of their places, repeats (next to their twins once sorted) dropped.
    std::array<uint8_t, kFewKept> order;
    for (std::size_t i = 0; i < n; ++i) {
      std::size_t j = i;
      for (; j > 0 && Before(kept.begin()[i], kept.begin()[order[j - 1]]); --j)
        order[j] = order[j - 1];
      order[j] = static_cast<uint8_t>(i);
    }
    answers.reserve(std::min(n, capacity_));
    for (std::size_t i = 0; i < n && answers.size() < capacity_; ++i) {
      const Kept& k = kept.begin()[order[i]];
      if (i > 0 && k.Net == kept.begin()[order[i - 1]].Net) continue;
      answer(k);
    }
    return answers;
  }
  const auto before = [](const Kept& a, const Kept& b) { return Before(a, b); };
  const auto same = [](const Kept& a, const Kept& b) { return a.Net == b.Net; };
  // A whole-ohm target that many networks meet exactly leaves thousands
  // of candidates tied at the bound; only the first capacity are wanted,
  // so they are picked and sorted alone, unless a repeat among them
  // (which sorts next to its twin) calls for the rest after all.
  Kept* last = kept.end();
  Kept* const wanted = kept.begin() + std::min(n, capacity_);
  std::partial_sort(kept.begin(), wanted, kept.end(), before);
  if (std::adjacent_find(kept.begin(), wanted, same) == wanted) {
    last = wanted;
  } else {
    std::sort(kept.begin(), kept.end(), before);
    last = std::unique(kept.begin(), kept.end(), same);
  }
  const std::size_t count = std::min(static_cast<std::size_t>(last - kept.begin()), capacity_);
  answers.reserve(count);
  for (std::size_t i = 0; i < count; ++i) answer(kept.begin()[i]);
  return answers;
}

}  // namespace ohmpair
