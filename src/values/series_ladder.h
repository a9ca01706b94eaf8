// One table's values in ohms over the decades searches visit, worked out once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "values/preferred_tables.h"

namespace ohmpair {

// One table's values in ohms, worked out once for the decades that the
// targets' searches visit, so that walking the ladder is a look-up rather
// than a multiplication or division per step. Each decade's row is laid out
// like the table, entry 0 holding 0. Every value is PreferredOhms itself, so
// nothing a search records can differ from computing it on the way.
class SeriesLadder {
 public:
  // Decades kept in rows: enough for partners from a tenth of an ohm to a
  // few hundred megohms around the accepted targets; a value outside them
  // is computed when asked for.
  static constexpr int16_t kLowestDecade = -4;
  static constexpr int16_t kHighestDecade = 8;

  explicit SeriesLadder(PreferredTable table);

  PreferredTable Table() const { return table_; }
  // The row of a decade, or nullptr when it is not kept.
  const double* Row(int16_t decade) const {
    if (decade < kLowestDecade || decade > kHighestDecade) return nullptr;
    return ohms_.data() + static_cast<std::size_t>(decade - kLowestDecade) * table_.size();
  }
  // 1 / the row's values, laid out the same way (entry 0 infinite).
  const double* InverseRow(int16_t decade) const {
    const double* row = Row(decade);
    return row != nullptr ? inverses_.data() + (row - ohms_.data()) : nullptr;
  }
  // Where a value of the kept rows stands among all of them (decade by
  // decade, as the rows lie), for tables made alongside the ladder; -1 for
  // a mantissa not in the table or a decade not kept.
  static constexpr std::size_t Decades() { return kHighestDecade - kLowestDecade + 1; }
  std::size_t Slots() const { return Decades() * table_.size(); }
  std::ptrdiff_t SlotOf(int16_t mantissa, int16_t decade) const {
    if (mantissa < 0 || static_cast<std::size_t>(mantissa) >= index_.size() ||
        decade < kLowestDecade || decade > kHighestDecade) {
      return -1;
    }
    const int16_t index = index_[static_cast<std::size_t>(mantissa)];
    if (index < 0) return -1;
    return static_cast<std::ptrdiff_t>(static_cast<std::size_t>(decade - kLowestDecade) *
                                           table_.size() +
                                       static_cast<std::size_t>(index));
  }
  // The value at a slot, as Ohms gives it.
  double SlotOhms(std::size_t slot) const { return ohms_[slot]; }

  double Ohms(int16_t index, int16_t decade) const {
    const double* row = Row(decade);
    return row != nullptr ? row[index]
                          : PreferredOhms(table_[static_cast<std::size_t>(index)], decade);
  }

 private:
  PreferredTable table_;
  std::vector<double> ohms_;
  std::vector<double> inverses_;
  std::array<int16_t, 1000> index_{};  // a mantissa's table entry, -1 for none
};

}  // namespace ohmpair
