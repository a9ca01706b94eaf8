#include "order/match_sort.h"

#include <array>
#include <cstddef>

#include "search/search_record.h"

namespace ohmpair {

namespace {

float KeyAt(const SearchRecord& s, int16_t position) {
  return s.Matches[static_cast<std::size_t>(s.SortIndex[static_cast<std::size_t>(position)])]
      .SortKey;
}

int16_t& IndexAt(SearchRecord& s, int16_t position) {
  return s.SortIndex[static_cast<std::size_t>(position)];
}

// Pending ranges, pushed as (low, high). Working on the smaller part first
// keeps at most one pair per halving, far below the slots available.
class RangeStack {
 public:
  void Push(int16_t value) { slots_[static_cast<std::size_t>(++top_)] = value; }
  int16_t Pop() { return slots_[static_cast<std::size_t>(top_--)]; }
  bool Empty() const { return top_ == 0; }

 private:
  std::array<int16_t, 129> slots_{};
  int16_t top_ = 0;
};

}  // namespace

int16_t PartitionRange(SearchRecord& s, int16_t low, int16_t high) {
  const float pivot = KeyAt(s, high);
  auto i = static_cast<int16_t>(low - 1);
  int16_t j = high;
  int16_t t = 0;
  do {
    do {
      ++i;
    } while (KeyAt(s, i) < pivot);
    // Position low - 1 is row 0 or an earlier pivot's place, whose key is
    // not above any key here, so the scan stops there at the latest.
    do {
      --j;
    } while (KeyAt(s, j) > pivot && j != 0);
    t = IndexAt(s, i);
    IndexAt(s, i) = IndexAt(s, j);
    IndexAt(s, j) = t;
  } while (i < j);
  // The last exchange was one too many: undo it and put the pivot in place.
  IndexAt(s, j) = IndexAt(s, i);
  IndexAt(s, i) = IndexAt(s, high);
  IndexAt(s, high) = t;
  return i;
}

void OrderSortIndex(SearchRecord& s) {
  int16_t low = 1;
  int16_t high = s.MatchCount;
  RangeStack stack;
  for (;;) {
    if (high >= low) {
      const int16_t p = PartitionRange(s, low, high);
      if (p - low > high - p) {
        stack.Push(low);
        stack.Push(static_cast<int16_t>(p - 1));
        low = static_cast<int16_t>(p + 1);
      } else {
        stack.Push(static_cast<int16_t>(p + 1));
        stack.Push(high);
        high = static_cast<int16_t>(p - 1);
      }
    } else if (!stack.Empty()) {
      high = stack.Pop();
      low = stack.Pop();
    } else {
      return;
    }
  }
}

}  // namespace ohmpair
