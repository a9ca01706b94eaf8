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

void SortedTable::Clear() {
  size_ = 0;
  values_.assign(kPadding, std::numeric_limits<double>::infinity());
  ids_.clear();
  bucketStarts_.assign(1, 0);
  lowestBits_ = 0;
  shift_ = 0;
  lastBucket_ = 0;
}

std::size_t SortedTable::ChooseBuckets(double lowest, double highest, std::size_t size) {
  lowestBits_ = BitsOf(lowest);
  shift_ = ShiftFor(BitsOf(highest) - lowestBits_, size);
  return static_cast<std::size_t>(BucketOf(highest)) + 1;
}

void SortedTable::Pad() {
  size_ = values_.size();
  values_.resize(size_ + kPadding, std::numeric_limits<double>::infinity());
}

void SortedTable::SortEachBucket() {
  // Buckets hold a value or two on average: insertion sort in place, the ids
  // moving with their values; the rare crowded bucket goes through a sort.
  constexpr uint32_t kFew = 16;
  double* const values = values_.data();
  uint32_t* const ids = ids_.data();
  std::vector<Entry> crowded;
  for (std::size_t b = 0; b + 1 < bucketStarts_.size(); ++b) {
    const uint32_t first = bucketStarts_[b];
    const uint32_t last = bucketStarts_[b + 1];
    if (last - first <= 1) continue;
    if (last - first > kFew) {
      crowded.clear();
      for (uint32_t k = first; k < last; ++k) crowded.push_back({values[k], ids[k]});
      std::sort(crowded.begin(), crowded.end());
      for (uint32_t k = first; k < last; ++k) {
        values[k] = crowded[k - first].Value;
        ids[k] = crowded[k - first].Id;
      }
      continue;
    }
    for (uint32_t p = first + 1; p < last; ++p) {
      const double value = values[p];
      const uint32_t id = ids[p];
      uint32_t q = p;
      for (; q > first && values[q - 1] > value; --q) {
        values[q] = values[q - 1];
        ids[q] = ids[q - 1];
      }
      values[q] = value;
      ids[q] = id;
    }
  }
}

void SortedTable::AssignSorted(std::vector<double> values, std::vector<uint32_t> ids) {
  Clear();
  values_ = std::move(values);
  ids_ = std::move(ids);
  Pad();
  if (size_ == 0) return;
  const std::size_t buckets = ChooseBuckets(values_[0], values_[size_ - 1], size_);
  bucketStarts_.assign(buckets + 1, static_cast<uint32_t>(size_));
  lastBucket_ = buckets;
  uint32_t* const starts = bucketStarts_.data();
  const double* const sorted = values_.data();
  std::size_t bucket = 0;
  for (std::size_t i = 0; i < size_; ++i) {
    const auto of = static_cast<std::size_t>(BucketOf(sorted[i]));
    while (bucket <= of) starts[bucket++] = static_cast<uint32_t>(i);
  }
}

void SortedTable::AssignReciprocals(const SortedTable& source) {
  const std::size_t size = source.Size();
  std::vector<double> values;
  values.reserve(size + kPadding);  // so that padding it moves nothing
  values.resize(size);
  std::vector<uint32_t> ids(size);
  for (std::size_t k = 0; k < size; ++k) {
    values[k] = 1 / source.values_[size - 1 - k];
    ids[k] = source.ids_[size - 1 - k];
  }
  AssignSorted(std::move(values), std::move(ids));
}

std::size_t SortedTable::Find(double x) const {
  if (size_ == 0 || !(x > values_[0])) return 0;
  const std::size_t size = size_;
  if (x > values_[size - 1]) return size;
  const auto bucket = static_cast<std::size_t>(BucketOf(x));
  const double* first = values_.data() + bucketStarts_[bucket];
  const double* last = values_.data() + bucketStarts_[bucket + 1];
  return static_cast<std::size_t>(std::lower_bound(first, last, x) - values_.data());
}

namespace {

// Every pair of parts, the larger first; join grows with each operand, so
// the extremes are the smallest part twice and the largest twice.
template <class Join>
void AssignPairs(std::span<const double> parts, Join join, SortedTable& ohms) {
  const std::size_t n = parts.size();
  ohms.AssignUnsorted(n * (n + 1) / 2, join(parts[0], parts[0]), join(parts[n - 1], parts[n - 1]),
                      [&](auto emit) {
                        for (std::size_t i = 0; i < n; ++i) {
                          for (std::size_t j = 0; j <= i; ++j) {
                            emit(join(parts[i], parts[j]), static_cast<uint32_t>(i << 16 | j));
                          }
                        }
                      });
}

}  // namespace

void BuildSolverTables(std::span<const double> parts, PairTablesWanted wanted,
                       SolverTables& tables) {
  std::vector<uint32_t> indices(parts.size());
  std::iota(indices.begin(), indices.end(), 0);
  tables.LeafOhms.AssignSorted({parts.begin(), parts.end()}, std::move(indices));
  tables.LeafSiemens.AssignReciprocals(tables.LeafOhms);
  if (parts.empty()) return;
  if (wanted.SeriesOhms || wanted.SeriesSiemens) {
    AssignPairs(
        parts, [](double x, double y) { return x + y; }, tables.SeriesOhms);
    if (wanted.SeriesSiemens) tables.SeriesSiemens.AssignReciprocals(tables.SeriesOhms);
  }
  if (wanted.ParallelOhms || wanted.ParallelSiemens) {
    AssignPairs(parts, ParallelOf, tables.ParallelOhms);
    if (wanted.ParallelSiemens) tables.ParallelSiemens.AssignReciprocals(tables.ParallelOhms);
  }
}

}  // namespace ohmpair
