// The quicksort over a copy of the keys, and the shortcut for lists with no equal keys.
#include "order/match_sort.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>

#include "search/search_record.h"

namespace ohmpair {

namespace {

// The sort works on a copy of the list: each position holds its row and that
// row's key side by side, so a comparison reads one place instead of going
// through the index into the table. Moving an entry moves its key with it,
// so every comparison sees exactly the key it would have read in the table.
struct Entry {
  float Key;
  int16_t Row;
};
using Entries = std::array<Entry, kMatchCapacity + 1>;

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

// Partitions positions low..high around the key at high; returns the pivot's
// final position.
int16_t PartitionRange(Entries& e, int16_t low, int16_t high) {
  auto at = [&e](int16_t position) -> Entry& { return e[static_cast<std::size_t>(position)]; };
  const float pivot = at(high).Key;
  auto i = static_cast<int16_t>(low - 1);
  int16_t j = high;
  Entry t{};
  do {
    do {
      ++i;
    } while (at(i).Key < pivot);
    // Position low - 1 is row 0 or an earlier pivot's place, whose key is
    // not above any key here, so the scan stops there at the latest.
    do {
      --j;
    } while (at(j).Key > pivot && j != 0);
    t = at(i);
    at(i) = at(j);
    at(j) = t;
  } while (i < j);
  // The last exchange was one too many: undo it and put the pivot in place.
  at(j) = at(i);
  at(i) = at(high);
  at(high) = t;
  return i;
}

// Three rows A, B, C with keys x, y and the pivot z, none of them NaN, in
// the order that partitioning them and then the parts left over would give.
// Worked out case by case from the partition above: where x is not below z
// the first scan stops on A, otherwise on B or C, and the second scan's
// stop follows from y and x the same way.
void SettleThree(Entries& e, int16_t low) {
  Entry* const at = &e[static_cast<std::size_t>(low)];
  const Entry a = at[0];
  const Entry b = at[1];
  const Entry c = at[2];
  const float x = a.Key;
  const float y = b.Key;
  const float z = c.Key;
  if (x >= z) {
    if (y <= z) {
      at[0] = b, at[1] = c, at[2] = a;
    } else if (x == z || y >= x) {
      at[0] = c, at[1] = a, at[2] = b;
    } else {
      at[0] = c, at[1] = b, at[2] = a;
    }
  } else if (y >= z) {
    at[1] = c, at[2] = b;
  } else if (x >= y) {
    at[0] = b, at[1] = a;
  }
}

// Eight keys at a time; comparing two gives -1 in each lane that holds.
using Lanes = float __attribute__((vector_size(32)));
using LaneCounts = int32_t __attribute__((vector_size(32)));
constexpr int kLanes = 8;

// Above this many rows counting ranks costs more than the quicksort's
// mispredicted branches save.
constexpr int kMaxRankedRows = 128;

// When no two keys are equal and none is NaN, ascending order is unique, so
// the quicksort can only produce it: each row's place is then the number of
// keys below its own, counted for all rows at once without a single branch
// that depends on the keys. Equal keys share a place and leave the next one
// empty, and a NaN is below nothing, so it shares the first place
// with the lowest key; the empty places hold NaN, and any of these breaks
// the strictly rising keys checked at the end. Such lists (false returned, index untouched) are the
// ones where the quicksort's order of equal keys matters.
// AVX2 doubles the lanes on x86-64; other targets (WebAssembly among them)
// know no function clones.
#if defined(__x86_64__)
#define OHMPAIR_AVX2_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define OHMPAIR_AVX2_CLONES
#endif
OHMPAIR_AVX2_CLONES bool PlaceDistinctKeys(SearchRecord& s) {
  const int count = s.MatchCount;
  if (count > kMaxRankedRows) return false;
  // Rows are counted sixteen at a time, in two groups of eight lanes, each
  // other key set against all of them: the count of a row is then its lane
  // with no lanes to add up, and the two groups keep two chains of sums in
  // flight. The padding rows' lanes count anything and are never placed.
  const int groups = (count + kLanes - 1) / kLanes;
  const int paddedGroups = (groups + 1) / 2 * 2;
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  alignas(32) std::array<float, kMaxRankedRows> keys;
  for (int p = 0; p < count; ++p) {
    const int16_t row = s.SortIndex[static_cast<std::size_t>(p) + 1];
    keys[static_cast<std::size_t>(p)] = s.Matches[static_cast<std::size_t>(row)].SortKey;
  }
  std::fill(keys.begin() + count, keys.begin() + paddedGroups * kLanes, kNaN);
  std::array<float, kMaxRankedRows> placedKeys;
  std::fill_n(placedKeys.begin(), count, kNaN);
  std::array<int16_t, kMaxRankedRows> rows;
  for (int g = 0; g < groups; g += 2) {
    Lanes ownA;
    Lanes ownB;
    std::memcpy(&ownA, &keys[static_cast<std::size_t>(g * kLanes)], sizeof ownA);
    std::memcpy(&ownB, &keys[static_cast<std::size_t>((g + 1) * kLanes)], sizeof ownB);
    LaneCounts belowA{};
    LaneCounts belowB{};
    for (int q = 0; q < count; ++q) {
      const float k = keys[static_cast<std::size_t>(q)];
      const Lanes other = {k, k, k, k, k, k, k, k};
      belowA -= other < ownA;
      belowB -= other < ownB;
    }
    alignas(32) std::array<int32_t, 2 * kLanes> below;
    std::memcpy(below.data(), &belowA, sizeof belowA);
    std::memcpy(below.data() + kLanes, &belowB, sizeof belowB);
    const int lanes = std::min(2 * kLanes, count - g * kLanes);
    for (int l = 0; l < lanes; ++l) {
      const int p = g * kLanes + l;
      const auto place = static_cast<std::size_t>(below[static_cast<std::size_t>(l)]);
      placedKeys[place] = keys[static_cast<std::size_t>(p)];
      rows[place] = s.SortIndex[static_cast<std::size_t>(p) + 1];
    }
  }
  // A single row is in order whatever its key.
  bool rising = true;
  for (int p = 1; p < count; ++p) {
    rising &= placedKeys[static_cast<std::size_t>(p) - 1] < placedKeys[static_cast<std::size_t>(p)];
  }
  if (!rising) return false;
  std::copy_n(rows.begin(), count, s.SortIndex.begin() + 1);
  return true;
}

void QuickSortIndex(SearchRecord& s) {
  const int16_t count = s.MatchCount;
  Entries e;
  for (int16_t p = 0; p <= count; ++p) {
    const int16_t row = s.SortIndex[static_cast<std::size_t>(p)];
    e[static_cast<std::size_t>(p)] = Entry{s.Matches[static_cast<std::size_t>(row)].SortKey, row};
  }
  int16_t low = 1;
  int16_t high = count;
  RangeStack stack;
  for (;;) {
    if (high - low == 2 && !std::isnan(e[static_cast<std::size_t>(low)].Key) &&
        !std::isnan(e[static_cast<std::size_t>(low) + 1].Key) &&
        !std::isnan(e[static_cast<std::size_t>(high)].Key)) {
      SettleThree(e, low);
      if (stack.Empty()) break;
      high = stack.Pop();
      low = stack.Pop();
    } else if (high - low >= 2) {
      const int16_t p = PartitionRange(e, low, high);
      if (p - low > high - p) {
        stack.Push(low);
        stack.Push(static_cast<int16_t>(p - 1));
        low = static_cast<int16_t>(p + 1);
      } else {
        stack.Push(static_cast<int16_t>(p + 1));
        stack.Push(high);
        high = static_cast<int16_t>(p - 1);
      }
    } else {
      // A range of one or two rows is settled here, to the same order:
      // partitioning one row leaves it as it is, and two come out exchanged
      // exactly when the lower key is not below the upper one, the pivot,
      // leaving parts of one row or none. No other position changes either
      // way (the scan below the range reads keys only), so these ranges can
      // be taken out of the queue of pending ones.
      if (high - low == 1) {
        Entry& lower = e[static_cast<std::size_t>(low)];
        Entry& upper = e[static_cast<std::size_t>(high)];
        if (!(lower.Key < upper.Key)) std::swap(lower, upper);
      }
      if (stack.Empty()) break;
      high = stack.Pop();
      low = stack.Pop();
    }
  }
  for (int16_t p = 1; p <= count; ++p) {
    s.SortIndex[static_cast<std::size_t>(p)] = e[static_cast<std::size_t>(p)].Row;
  }
}

}  // namespace

void OrderSortIndex(SearchRecord& record, Connection mode) {
  // Series totals come in equal pairs in every list seen, so counting ranks
  // there would only find a tie and fall back.
  if (mode == Connection::Series || !PlaceDistinctKeys(record)) QuickSortIndex(record);
}

void OrderSortIndex(SearchRecord& record) {
  if (!PlaceDistinctKeys(record)) QuickSortIndex(record);
}

}  // namespace ohmpair
