// The table of matches a search records, and the sort index that lists them.
#pragma once

#include <array>
#include <cstdint>

namespace ohmpair {

struct SearchRecord;
enum class Connection : int16_t;

// Rows are numbered from 1; row 0 stays all zero and serves as the sort's
// sentinel. The calculator's tables never record more than 63 rows; the
// capacity leaves room for the finer E192 series that ohmpair-list offers.
inline constexpr int kMatchCapacity = 256;

struct MatchRow {
  int16_t FirstMantissa = 0;
  int16_t FirstDecade = 0;
  int16_t SecondMantissa = 0;  // 0 in a single-value row
  int16_t SecondDecade = 0;    // 0 in a single-value row
  float SortKey = 0.0F;        // combined value minus target, single precision
};

using MatchTable = std::array<MatchRow, kMatchCapacity + 1>;
// List position p shows row SortIndex[p].
using SortIndexTable = std::array<int16_t, kMatchCapacity + 1>;

// Appends the pair held in the record's First/Second Mantissa/Decade fields
// as the next row, keyed by its total minus the target, lists it at its own
// position (the recording order), and leaves FirstOhms/SecondOhms holding
// its two values. Throws std::length_error rather than silently dropping a
// row past capacity.
void RecordMatch(SearchRecord& record, double target, Connection mode);

// The same with the two values already worked out, as the searches have
// them: they must be PreferredOhms of the pair's mantissas and decades.
inline void AppendMatch(SearchRecord& record, double target, Connection mode, double firstOhms,
                        double secondOhms);

// Puts list positions 1..kMatchCapacity back to the recording order.
void ResetSortIndex(SortIndexTable& index);

[[noreturn]] void ThrowMatchTableFull();

}  // namespace ohmpair
