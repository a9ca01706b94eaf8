// The sorted tables built by buckets over the values' bit patterns, and the look-ups in them.
#include "solver/sorted_table.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>

#include "solver/network.h"

namespace ohmpair {

namespace {

uint64_t BitsOf(double x) { return std::bit_cast<uint64_t>(x); }

// Up to one bucket a value (fewer where values crowd): fine enough that a
// look-up searches a handful of values, coarse enough that the index stays
// the size of the table whatever the spread of the values. Two a value
// made the look-ups barely cheaper and the build much dearer (the index is
// written and paged in once per table).
int ShiftFor(uint64_t spread, std::size_t size) {
  int shift = 0;
  while (shift < 63 && (spread >> shift) >= size) ++shift;
  return shift;
}

}  // namespace

void SortedTable::Clear() { *this = SortedTable(); }

std::size_t SortedTable::ArenaBytes(std::size_t size) {
  // At most a bucket a value (ShiftFor), and one start past the last.
  const auto piece = [](std::size_t bytes) {
    constexpr std::size_t kAlign = TableArena::kAlignment;
    return (bytes + kAlign - 1) / kAlign * kAlign;
  };
  return piece((size + kPadding) * sizeof(double)) + piece(size * sizeof(uint32_t)) +
         piece((size + 1) * sizeof(uint32_t));
}

SortedTable::Room SortedTable::TakeRoom(std::size_t size, TableArena& arena) {
  double* const values = arena.Take<double>(size + kPadding);
  std::fill(values + size, values + size + kPadding, std::numeric_limits<double>::infinity());
  uint32_t* const ids = arena.Take<uint32_t>(size);
  size_ = size;
  values_ = values;
  ids_ = ids;
  return {values, ids};
}

std::size_t SortedTable::ChooseBuckets(double lowest, double highest, std::size_t size) {
  lowestBits_ = BitsOf(lowest);
  shift_ = ShiftFor(BitsOf(highest) - lowestBits_, size);
  return static_cast<std::size_t>(BucketOf(highest)) + 1;
}

void SortedTable::SortEachBucket(double* values, uint32_t* ids) const {
  // Buckets hold a value or two on average, in no order. Sorted one by one,
  // each costs a mispredicted branch or two on its size; one insertion
  // pass over the whole table costs less, since a value never moves out of
  // its bucket (those of lower buckets are all lower), so it gives what an
  // insertion sort of each bucket gives. The rare crowded bucket, which
  // would make that pass slow, goes through a sort of its own first.
  constexpr uint32_t kFew = 16;
  std::vector<Entry> crowded;
  for (std::size_t b = 0; b < lastBucket_; ++b) {
    const uint32_t first = bucketStarts_[b];
    const uint32_t last = bucketStarts_[b + 1];
    if (last - first <= kFew) continue;
    crowded.clear();
    for (uint32_t k = first; k < last; ++k) crowded.push_back({values[k], ids[k]});
    std::sort(crowded.begin(), crowded.end());
    for (uint32_t k = first; k < last; ++k) {
      values[k] = crowded[k - first].Value;
      ids[k] = crowded[k - first].Id;
    }
  }
  if (size_ < 2) return;
  // Whether a value goes before the one ahead of it is a coin toss for the
  // branch predictor, and most that do go back one place only: that step
  // is made without a branch, the largest value so far riding in a
  // register, and only a value going back further branches.
  double top = values[0];
  uint32_t topId = ids[0];
  for (std::size_t p = 1; p < size_; ++p) {
    const double value = values[p];
    const uint32_t id = ids[p];
    const bool before = top > value;
    // Selected by min, max and a mask, which the compiler cannot turn into
    // the branch on before that the conditional operator became.
    const uint32_t mask = 0u - static_cast<uint32_t>(before);
    const uint32_t swap = (topId ^ id) & mask;
    values[p - 1] = std::min(top, value);
    ids[p - 1] = topId ^ swap;
    top = std::max(top, value);
    topId = id ^ swap;
    // At the second value the place looked at is the first, which then
    // holds the value itself.
    if (before & (values[p >= 2 ? p - 2 : 0] > value)) [[unlikely]] {
      std::size_t q = p - 1;
      do {
        values[q] = values[q - 1];
        ids[q] = ids[q - 1];
        --q;
      } while (q > 0 && values[q - 1] > value);
      values[q] = value;
      ids[q] = id;
    }
  }
  values[size_ - 1] = top;
  ids[size_ - 1] = topId;
}

void SortedTable::IndexSorted(TableArena& arena) {
  if (size_ == 0) return;
  const std::size_t buckets = ChooseBuckets(values_[0], values_[size_ - 1], size_);
  uint32_t* const starts = arena.Take<uint32_t>(buckets + 1);
  std::fill(starts, starts + buckets + 1, static_cast<uint32_t>(size_));
  lastBucket_ = buckets;
  std::size_t bucket = 0;
  for (std::size_t i = 0; i < size_; ++i) {
    const auto of = static_cast<std::size_t>(BucketOf(values_[i]));
    while (bucket <= of) starts[bucket++] = static_cast<uint32_t>(i);
  }
  bucketStarts_ = starts;
}

void SortedTable::AssignSorted(std::span<const double> values, std::span<const uint32_t> ids,
                               TableArena& arena) {
  Clear();
  if (values.empty()) return;
  const Room room = TakeRoom(values.size(), arena);
  std::copy(values.begin(), values.end(), room.Values);
  std::copy(ids.begin(), ids.end(), room.Ids);
  IndexSorted(arena);
}

void SortedTable::AssignReciprocals(const SortedTable& source, TableArena& arena) {
  Clear();
  const std::size_t size = source.Size();
  if (size == 0) return;
  const Room room = TakeRoom(size, arena);
  for (std::size_t k = 0; k < size; ++k) {
    room.Values[k] = 1 / source.values_[size - 1 - k];
    room.Ids[k] = source.ids_[size - 1 - k];
  }
  IndexSorted(arena);
}

std::size_t SortedTable::Find(double x) const {
  if (size_ == 0 || !(x > values_[0])) return 0;
  const std::size_t size = size_;
  if (x > values_[size - 1]) return size;
  const auto bucket = static_cast<std::size_t>(BucketOf(x));
  const double* first = values_ + bucketStarts_[bucket];
  const double* last = values_ + bucketStarts_[bucket + 1];
  return static_cast<std::size_t>(std::lower_bound(first, last, x) - values_);
}

namespace {

// Every pair of parts, the larger first; join grows with each operand, so
// the extremes are the smallest part twice and the largest twice. Made
// largest first: a bucket fills from its top down, so the many entries of
// one row that share a bucket (a large part joined to each of the small
// ones) land in order and leave the sort little to do.
template <class Join>
void AssignPairs(std::span<const double> parts, Join join, SortedTable& ohms, TableArena& arena) {
  const std::size_t n = parts.size();
  ohms.AssignUnsorted(
      n * (n + 1) / 2, join(parts[0], parts[0]), join(parts[n - 1], parts[n - 1]),
      [&](auto emit) {
        for (std::size_t i = n; i-- > 0;) {
          for (std::size_t j = i + 1; j-- > 0;) {
            emit(join(parts[i], parts[j]), static_cast<uint32_t>(i << 16 | j));
          }
        }
      },
      arena);
}

}  // namespace

void BuildSolverTables(std::span<const double> parts, PairTablesWanted wanted,
                       SolverTables& tables) {
  const std::size_t n = parts.size();
  const std::size_t pairs = n * (n + 1) / 2;
  const bool series = wanted.SeriesOhms || wanted.SeriesSiemens;
  const bool parallel = wanted.ParallelOhms || wanted.ParallelSiemens;
  const std::size_t pairTables = std::size_t{series} + std::size_t{wanted.SeriesSiemens} +
                                 std::size_t{parallel} + std::size_t{wanted.ParallelSiemens};
  TableArena& arena = tables.Arena;
  arena = TableArena(2 * SortedTable::ArenaBytes(n) +
                     (n == 0 ? 0 : pairTables * SortedTable::ArenaBytes(pairs)));
  std::vector<uint32_t> indices(n);
  std::iota(indices.begin(), indices.end(), 0);
  tables.LeafOhms.AssignSorted(parts, indices, arena);
  tables.LeafSiemens.AssignReciprocals(tables.LeafOhms, arena);
  if (parts.empty()) return;
  if (series) {
    AssignPairs(
        parts, [](double x, double y) { return x + y; }, tables.SeriesOhms, arena);
    if (wanted.SeriesSiemens) tables.SeriesSiemens.AssignReciprocals(tables.SeriesOhms, arena);
  }
  if (parallel) {
    AssignPairs(
        parts, [](double x, double y) { return ParallelOf(x, y); }, tables.ParallelOhms, arena);
    if (wanted.ParallelSiemens) {
      tables.ParallelSiemens.AssignReciprocals(tables.ParallelOhms, arena);
    }
  }
}

}  // namespace ohmpair
