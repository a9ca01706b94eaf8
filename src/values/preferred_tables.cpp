// The calculator's tables loaded from the one value list, and powers of ten far out.
#include "values/preferred_tables.h"

#include <cstddef>

namespace ohmpair {

void LoadPreferredTables(PreferredTables& tables) {
  std::size_t read = 0;
  for (std::size_t i = 1; i <= 12; ++i) tables.E12[i] = PreferredValueList[read++];
  for (std::size_t i = 1; i <= 48; ++i) tables.E48[i] = PreferredValueList[read++];
  tables.E48[0] = 0;
  for (std::size_t i = 1; i <= 96; ++i) tables.E96[i] = PreferredValueList[read++];
}

double PowerOfTenSlow(int exponent) {
  // Only degenerate inputs get here (values far outside any resistor's).
  double value = 1.0;
  for (int i = 0; i < (exponent < 0 ? -exponent : exponent); ++i) value *= 10.0;
  return exponent < 0 ? 1.0 / value : value;
}

}  // namespace ohmpair
