#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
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
  // Sorts the entries by buckets, then within each bucket. visit(emit)
  // calls emit(value, id) for every entry, the same each time it is called
  // (twice); every value lies in [lowest, highest]. Generating the entries
  // twice is cheaper than storing them unsorted first.
  template <class Visit>
  void AssignUnsorted(std::size_t size, double lowest, double highest, Visit visit);
  // The values already ascending.
  void AssignSorted(std::vector<double> values, std::vector<uint32_t> ids);
  // 1 / each value of source with its id, ascending (the source read
  // backwards).
  void AssignReciprocals(const SortedTable& source);

  // The first index whose value is not below x (Size() when none is).
  std::size_t Find(double x) const;
  // An index near that one, cheaper: the first of the few whose values share
  // x's bucket (0 and Size() as Find for x outside the values). For a search
  // that walks both ways from where it starts, without the search inside the
  // bucket, whose branches mispredict.
  std::size_t Near(double x) const {
    if (values_.empty() || !(x > values_.front())) return 0;
    if (x > values_.back()) return values_.size();
    return bucketStarts_[static_cast<std::size_t>(BucketOf(x))];
  }

  std::size_t Size() const { return values_.size(); }
  const double* Values() const { return values_.data(); }
  uint32_t Id(std::size_t k) const { return ids_[k]; }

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
  void SortEachBucket();

  std::vector<double> values_;
  std::vector<uint32_t> ids_;
  // bucketStarts_[k]: the first index in bucket k or above; one more entry
  // than there are buckets.
  std::vector<uint32_t> bucketStarts_;
  uint64_t lowestBits_ = 0;
  int shift_ = 0;
};

template <class Visit>
void SortedTable::AssignUnsorted(std::size_t size, double lowest, double highest, Visit visit) {
  Clear();
  if (size == 0) return;
  const std::size_t buckets = ChooseBuckets(lowest, highest, size);
  // Counting sort: count, then each entry goes to the end of its bucket's
  // room, the end moving down, so the ends finish as the starts.
  bucketStarts_.assign(buckets + 1, 0);
  visit([this](double value, uint32_t) { ++bucketStarts_[BucketOf(value)]; });
  for (std::size_t b = 1; b <= buckets; ++b) bucketStarts_[b] += bucketStarts_[b - 1];
  // Straight into the table: a block of (value, id) entries to sort and
  // copy out would be as large as the table again, all of it fresh pages.
  values_.resize(size);
  ids_.resize(size);
  visit([this](double value, uint32_t id) {
    const uint32_t k = --bucketStarts_[BucketOf(value)];
    values_[k] = value;
    ids_[k] = id;
  });
  SortEachBucket();
}

// The tables one solver asks: the parts, and the two-resistor series and
// parallel networks, each ascending by total in ohms and, for joining in
// parallel, by total in siemens (the reciprocals, the other way round).
// Leaf ids are part indices; pair ids pack the two, larger << 16 | smaller.
// A pair table is made only when the solver's options need it; the
// siemens ones serve only the sweeps over two pair tables of four
// resistors (a single look-up reads a table in ohms backwards instead).
struct SolverTables {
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
