#include "solver/sorted_table.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <utility>

#include "solver/network.h"

namespace ohmpair {

namespace {

uint64_t BitsOf(double x) { return std::bit_cast<uint64_t>(x); }

// About two buckets a value: fine enough that most buckets hold one or two,
// coarse enough that the index stays the size of the table whatever the
// spread of the values.
int ShiftFor(uint64_t spread, std::size_t size) {
  int shift = 0;
  while (shift < 63 && (spread >> shift) >= 2 * size) ++shift;
  return shift;
}

}  // namespace

uint64_t SortedTable::BucketOf(double x) const { return (BitsOf(x) - lowestBits_) >> shift_; }

void SortedTable::AssignUnsorted(std::span<const double> values, std::span<const uint32_t> ids) {
  values_.clear();
  ids_.clear();
  bucketStarts_.assign(1, 0);
  if (values.empty()) return;
  const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
  lowestBits_ = BitsOf(*lowest);
  shift_ = ShiftFor(BitsOf(*highest) - lowestBits_, values.size());
  const std::size_t buckets = static_cast<std::size_t>(BucketOf(*highest)) + 1;

  // Counting sort by bucket, then each bucket by value.
  bucketStarts_.assign(buckets + 1, 0);
  for (const double v : values) ++bucketStarts_[BucketOf(v) + 1];
  std::partial_sum(bucketStarts_.begin(), bucketStarts_.end(), bucketStarts_.begin());
  std::vector<uint32_t> next(bucketStarts_.begin(), bucketStarts_.end() - 1);
  std::vector<std::pair<double, uint32_t>> sorted(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    sorted[next[BucketOf(values[i])]++] = {values[i], ids[i]};
  }
  for (std::size_t b = 0; b < buckets; ++b) {
    if (bucketStarts_[b + 1] - bucketStarts_[b] > 1) {
      std::sort(sorted.begin() + bucketStarts_[b], sorted.begin() + bucketStarts_[b + 1]);
    }
  }
  values_.reserve(sorted.size());
  ids_.reserve(sorted.size());
  for (const auto& [value, id] : sorted) {
    values_.push_back(value);
    ids_.push_back(id);
  }
}

void SortedTable::AssignSorted(std::vector<double> values, std::vector<uint32_t> ids) {
  values_ = std::move(values);
  ids_ = std::move(ids);
  bucketStarts_.assign(1, 0);
  if (values_.empty()) return;
  lowestBits_ = BitsOf(values_.front());
  shift_ = ShiftFor(BitsOf(values_.back()) - lowestBits_, values_.size());
  const std::size_t buckets = static_cast<std::size_t>(BucketOf(values_.back())) + 1;
  bucketStarts_.assign(buckets + 1, static_cast<uint32_t>(values_.size()));
  std::size_t bucket = 0;
  for (std::size_t i = 0; i < values_.size(); ++i) {
    const auto of = static_cast<std::size_t>(BucketOf(values_[i]));
    while (bucket <= of) bucketStarts_[bucket++] = static_cast<uint32_t>(i);
  }
}

std::size_t SortedTable::Find(double x) const {
  if (values_.empty() || !(x > values_.front())) return 0;
  if (x > values_.back()) return values_.size();
  const auto bucket = static_cast<std::size_t>(BucketOf(x));
  const double* first = values_.data() + bucketStarts_[bucket];
  const double* last = values_.data() + bucketStarts_[bucket + 1];
  return static_cast<std::size_t>(std::lower_bound(first, last, x) - values_.data());
}

namespace {

// The same entries by reciprocal, ascending: the table read backwards.
void AssignReciprocals(const SortedTable& ohms, SortedTable& siemens) {
  const std::size_t size = ohms.Size();
  std::vector<double> values(size);
  std::vector<uint32_t> ids(size);
  for (std::size_t k = 0; k < size; ++k) {
    values[k] = 1 / ohms.Values()[size - 1 - k];
    ids[k] = ohms.Ids()[size - 1 - k];
  }
  siemens.AssignSorted(std::move(values), std::move(ids));
}

template <class Join>
void AssignPairs(std::span<const double> parts, Join join, SortedTable& ohms, SortedTable& siemens) {
  std::vector<double> totals;
  std::vector<uint32_t> ids;
  totals.reserve(parts.size() * (parts.size() + 1) / 2);
  ids.reserve(totals.capacity());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    for (std::size_t j = 0; j <= i; ++j) {
      totals.push_back(join(parts[i], parts[j]));
      ids.push_back(static_cast<uint32_t>(i << 16 | j));
    }
  }
  ohms.AssignUnsorted(totals, ids);
  AssignReciprocals(ohms, siemens);
}

}  // namespace

void BuildSolverTables(std::span<const double> parts, bool withPairs, SolverTables& tables) {
  std::vector<uint32_t> indices(parts.size());
  std::iota(indices.begin(), indices.end(), 0);
  tables.LeafOhms.AssignSorted({parts.begin(), parts.end()}, std::move(indices));
  AssignReciprocals(tables.LeafOhms, tables.LeafSiemens);
  if (!withPairs) return;
  AssignPairs(parts, [](double x, double y) { return x + y; }, tables.SeriesOhms, tables.SeriesSiemens);
  AssignPairs(parts, ParallelOf, tables.ParallelOhms, tables.ParallelSiemens);
}

}  // namespace ohmpair
