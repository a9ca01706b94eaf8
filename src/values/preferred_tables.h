// The calculator's E12, E48 and E96 tables, and a preferred value's ohms at a decade.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace ohmpair {

// A table of three-digit mantissas, entries 1..n ascending, entry 0 holding 0.
// Entry 0 is the second cursor's starting place: its value 0 lies below every
// partner, so the first step up always lands on entry 1.
using PreferredTable = std::span<const int16_t>;

// The source of the three calculator tables: E12, then E48, then E96.
inline constexpr std::array<int16_t, 156> PreferredValueList = {
    // E12
    100,
    120,
    150,
    180,
    220,
    270,
    330,
    390,
    470,
    560,
    680,
    820,
    // E48
    100,
    105,
    110,
    115,
    121,
    127,
    133,
    140,
    147,
    154,
    162,
    169,
    178,
    187,
    196,
    205,
    215,
    226,
    237,
    249,
    261,
    274,
    287,
    301,
    316,
    332,
    348,
    365,
    383,
    402,
    422,
    442,
    464,
    487,
    511,
    536,
    562,
    590,
    619,
    649,
    681,
    715,
    750,
    787,
    825,
    866,
    909,
    953,
    // E96
    100,
    102,
    105,
    107,
    110,
    113,
    115,
    118,
    121,
    124,
    127,
    130,
    133,
    137,
    140,
    143,
    147,
    150,
    154,
    158,
    162,
    165,
    169,
    174,
    178,
    182,
    187,
    191,
    196,
    200,
    205,
    210,
    215,
    221,
    226,
    232,
    237,
    243,
    249,
    255,
    261,
    267,
    274,
    280,
    287,
    294,
    301,
    309,
    316,
    324,
    332,
    340,
    348,
    357,
    365,
    374,
    383,
    392,
    402,
    412,
    422,
    432,
    442,
    453,
    464,
    475,
    487,
    499,
    511,
    523,
    536,
    549,
    562,
    576,
    590,
    604,
    619,
    634,
    649,
    665,
    681,
    698,
    715,
    732,
    750,
    768,
    787,
    806,
    825,
    845,
    866,
    887,
    909,
    931,
    953,
    976,
};

struct PreferredTables {
  std::array<int16_t, 13> E12{};
  std::array<int16_t, 49> E48{};
  std::array<int16_t, 97> E96{};
};

// Fills the three tables from PreferredValueList, read front to back once.
void LoadPreferredTables(PreferredTables& tables);

// 10^exponent; exact for 0..22, the powers a double holds exactly.
double PowerOfTenSlow(int exponent);
inline double PowerOfTen(int exponent) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (exponent >= 0 && exponent <= 22) return kPowers[exponent];
  return PowerOfTenSlow(exponent);
}

// mantissa x 10^decade with the power of ten exact: a negative decade divides,
// so 953 at decade -1 is exactly the double nearest 95.3. Inline: the
// searches evaluate it at every cursor step.
inline double PreferredOhms(int16_t mantissa, int16_t decade) {
  if (decade >= 0) return static_cast<double>(mantissa) * PowerOfTen(decade);
  return static_cast<double>(mantissa) / PowerOfTen(-decade);
}

}  // namespace ohmpair
