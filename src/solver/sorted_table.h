// Values ascending with ids and a bucket index over their bits, so a look-up costs one probe.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <tuple>
#include <vector>

#include "solver/table_arena.h"

namespace ohmpair {

// Positive values ascending, each with an id, and an index over the bit
// patterns of the values (which ascend with them), so finding a value's
// place costs one look-up and a search among the few values of one bucket
// instead of a binary search over the whole table, which for the
// two-resistor tables is a chain of cache misses.
//
// Its arrays live in a TableArena, which must outlive the table; an empty
// table needs none.
class SortedTable {
 public:
  SortedTable() = default;

  // Sorts the entries by buckets, then within each bucket. visit(emit)
  // calls emit(value, id) for every entry, the same each time it is called
  // (twice); every value lies in [lowest, highest]. Generating the entries
  // twice is cheaper than storing them unsorted first.
  template <class Visit>
  void AssignUnsorted(std::size_t size, double lowest, double highest, Visit visit,
                      TableArena& arena);
  // The values already ascending.
  void AssignSorted(std::span<const double> values, std::span<const uint32_t> ids,
                    TableArena& arena);
  // 1 / each value of source with its id, ascending (the source read
  // backwards).
  void AssignReciprocals(const SortedTable& source, TableArena& arena);

  // The most arena bytes a table of this many entries takes.
  static std::size_t ArenaBytes(std::size_t size);

  // The first index whose value is not below x (Size() when none is).
  std::size_t Find(double x) const;
  // An index near that one, cheaper: the first of the few whose values share
  // x's bucket (0 and Size() as Find for x outside the values). For a search
  // that walks both ways from where it starts, without the search inside the
  // bucket, whose branches mispredict.
  std::size_t Near(double x) const {
    // Without a branch: x is clamped to the first value from below (NaN
    // too), and the bucket to one past the last, whose start is Size().
    const double clamped = x > values_[0] ? x : values_[0];
    const uint64_t bucket = std::min(BucketOf(clamped), lastBucket_);
    return bucketStarts_[static_cast<std::size_t>(bucket)];
  }

  // An index at or past the first value above x, as cheap as Near: the end
  // of x's bucket (Size() for x above the values).
  std::size_t Past(double x) const {
    const double clamped = x > values_[0] ? x : values_[0];
    const uint64_t bucket = std::min(BucketOf(clamped) + 1, lastBucket_);
    return bucketStarts_[static_cast<std::size_t>(bucket)];
  }

  // Every entry whose value lies in the window windowOf() gives (a pair
  // lo, hi): take(k, value), true when the window narrowed (it never
  // widens). Once a query's bound is tight a window holds an entry or none,
  // so the usual case is one index step and a look at the next few values
  // with no branch on what they hold; a loop's test per entry mispredicts
  // about once a look-up. A wider window is walked from centre() (a place
  // inside it) outwards, nearest first, so that it narrows early.
  template <class WindowOf, class Centre, class Take>
  void ForEachIn(WindowOf windowOf, Centre centre, Take take) const;

  std::size_t Size() const { return size_; }
  // Size() values, then kPadding more that are +infinity.
  const double* Values() const { return values_; }
  uint32_t Id(std::size_t k) const { return ids_[k]; }

  static constexpr std::size_t kPadding = 4;

 private:
  struct Entry {
    double Value;
    uint32_t Id;
    bool operator<(const Entry& other) const { return Value < other.Value; }
  };

  uint64_t BucketOf(double x) const { return (std::bit_cast<uint64_t>(x) - lowestBits_) >> shift_; }
  // Sets lowestBits_ and shift_, returns the number of buckets.
  std::size_t ChooseBuckets(double lowest, double highest, std::size_t size);
  void Clear();
  struct Room {
    double* Values;
    uint32_t* Ids;
  };
  // Room for size values, their padding (written) and their ids, which
  // the table then reads.
  Room TakeRoom(std::size_t size, TableArena& arena);
  // The bucket index over values already ascending.
  void IndexSorted(TableArena& arena);
  void SortEachBucket(double* values, uint32_t* ids) const;

  static constexpr double kEmptyValues[kPadding] = {
      std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  static constexpr uint32_t kEmptyStarts[1] = {0};

  std::size_t size_ = 0;
  const double* values_ = kEmptyValues;
  const uint32_t* ids_ = nullptr;
  // bucketStarts_[k]: the first index in bucket k or above; one more entry
  // than there are buckets.
  const uint32_t* bucketStarts_ = kEmptyStarts;
  uint64_t lowestBits_ = 0;
  int shift_ = 0;
  uint64_t lastBucket_ = 0;  // the number of buckets
};

template <class Visit>
void SortedTable::AssignUnsorted(std::size_t size, double lowest, double highest, Visit visit,
                                 TableArena& arena) {
  Clear();
  if (size == 0) return;
  const std::size_t buckets = ChooseBuckets(lowest, highest, size);
  // Counting sort: count, then each entry goes to the end of its bucket's
  // room, the end moving down, so the ends finish as the starts.
  uint32_t* const starts = arena.Take<uint32_t>(buckets + 1);
  std::fill(starts, starts + buckets + 1, 0);
  lastBucket_ = buckets;
  visit([&](double value, uint32_t) { ++starts[BucketOf(value)]; });
  for (std::size_t b = 1; b <= buckets; ++b) starts[b] += starts[b - 1];
  // Straight into the table: a block of (value, id) entries to sort and
  // copy out would be as large as the table again, all of it fresh pages.
  const Room room = TakeRoom(size, arena);
  double* const values = room.Values;
  uint32_t* const ids = room.Ids;
  visit([&](double value, uint32_t id) {
    const uint32_t k = --starts[BucketOf(value)];
    values[k] = value;
    ids[k] = id;
  });
  bucketStarts_ = starts;
  SortEachBucket(values, ids);
}

template <class WindowOf, class Centre, class Take>
void SortedTable::ForEachIn(WindowOf windowOf, Centre centre, Take take) const {
  auto [lo, hi] = windowOf();
  const std::size_t first = Near(lo);  // every entry before it is below lo
  const double* const v = values_ + first;
  if (v[kPadding - 1] > hi) {
    // The padding ends the table with values above any finite hi.
    static_assert(kPadding == 4);
    // Captured by copy as new names: clang before 16 cannot capture a
    // structured binding (the web build's emscripten has clang 14).
    const auto in = [lo = lo, hi = hi](double x) {
      return static_cast<unsigned>((x >= lo) & (x <= hi));
    };
    unsigned inside = in(v[0]) | in(v[1]) << 1 | in(v[2]) << 2 | in(v[3]) << 3;
    while (inside != 0) {
      const auto j = static_cast<std::size_t>(std::countr_zero(inside));
      take(first + j, v[j]);
      inside &= inside - 1;
    }
    return;
  }
  const double middle = centre();
  std::size_t start = std::max(first, Near(middle));
  while (start < size_ && values_[start] < middle) ++start;
  for (std::size_t k = start; k < size_ && values_[k] <= hi; ++k) {
    if (values_[k] >= lo && take(k, values_[k])) std::tie(lo, hi) = windowOf();
  }
  for (std::size_t k = start; k-- > first && values_[k] >= lo;) {
    if (values_[k] <= hi && take(k, values_[k])) std::tie(lo, hi) = windowOf();
  }
}

// The tables one solver asks: the parts, and the two-resistor series and
// parallel networks, each ascending by total in ohms and, for joining in
// parallel, by total in siemens (the reciprocals, the other way round).
// The arena holds all their arrays.
// Leaf ids are part indices; pair ids pack the two, larger << 16 | smaller.
// A pair table is made only when the solver's options need it; the
// siemens ones serve only the sweeps over two pair tables of four
// resistors (a single look-up reads a table in ohms backwards instead).
struct SolverTables {
  TableArena Arena;
  SortedTable LeafOhms, LeafSiemens;
  SortedTable SeriesOhms, SeriesSiemens;
  SortedTable ParallelOhms, ParallelSiemens;
};

struct PairTablesWanted {
  bool SeriesOhms = false, SeriesSiemens = false;
  bool ParallelOhms = false, ParallelSiemens = false;
};

// parts ascending and distinct; a siemens table wants its ohms one.
void BuildSolverTables(std::span<const double> parts, PairTablesWanted wanted,
                       SolverTables& tables);

}  // namespace ohmpair
