#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ohmpair {

// Positive values ascending, each with an id, and an index over the bit
// patterns of the values (which ascend with them), so finding a value's
// place costs one look-up and a search among the few values of one bucket
// instead of a binary search over the whole table, which for the
// two-resistor tables is a chain of cache misses.
class SortedTable {
 public:
  // Sorts the entries (by buckets, then within each bucket).
  void AssignUnsorted(std::span<const double> values, std::span<const uint32_t> ids);
  // The values already ascending.
  void AssignSorted(std::vector<double> values, std::vector<uint32_t> ids);

  // The first index whose value is not below x (Size() when none is).
  std::size_t Find(double x) const;

  std::size_t Size() const { return values_.size(); }
  const double* Values() const { return values_.data(); }
  const uint32_t* Ids() const { return ids_.data(); }

 private:
  void BuildIndex();
  uint64_t BucketOf(double x) const;

  std::vector<double> values_;
  std::vector<uint32_t> ids_;
  // bucketStarts_[k]: the first index in bucket k or above; one more entry
  // than there are buckets.
  std::vector<uint32_t> bucketStarts_;
  uint64_t lowestBits_ = 0;
  int shift_ = 0;
};

// The tables one solver asks: the parts, and the two-resistor series and
// parallel networks, each ascending by total in ohms and, for joining in
// parallel, by total in siemens (the reciprocals, the other way round).
// Leaf ids are part indices; pair ids pack the two, larger << 16 | smaller.
struct SolverTables {
  SortedTable LeafOhms, LeafSiemens;
  SortedTable SeriesOhms, SeriesSiemens;
  SortedTable ParallelOhms, ParallelSiemens;
};

// parts ascending and distinct; the pair tables only when withPairs.
void BuildSolverTables(std::span<const double> parts, bool withPairs, SolverTables& tables);

}  // namespace ohmpair
