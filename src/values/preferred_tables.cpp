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

double PowerOfTen(int exponent) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (exponent >= 0 && exponent <= 22) return kPowers[exponent];
  // Outside the exact range: repeated scaling, only reached by degenerate inputs.
  double value = 1.0;
  if (exponent > 0) {
    for (int i = 0; i < exponent; ++i) value *= 10.0;
  } else {
    for (int i = 0; i < -exponent; ++i) value *= 10.0;
    value = 1.0 / value;
  }
  return value;
}

double PreferredOhms(int16_t mantissa, int16_t decade) {
  if (decade >= 0) return static_cast<double>(mantissa) * PowerOfTen(decade);
  return static_cast<double>(mantissa) / PowerOfTen(-decade);
}

}  // namespace ohmpair
