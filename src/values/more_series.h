// The IEC 60063 series beyond the calculator's three, and every series by name.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "values/preferred_tables.h"

namespace ohmpair {

// The IEC 60063 series that the calculator's tolerance classes leave out,
// laid out like the loaded tables (entry 0 = 0, mantissas x 100 ascending),
// so both searches walk them unchanged. They never change, so they need no
// loading.
inline constexpr std::array<int16_t, 4> kE3Table = {0, 100, 220, 470};

inline constexpr std::array<int16_t, 7> kE6Table = {0, 100, 150, 220, 330, 470, 680};

inline constexpr std::array<int16_t, 25> kE24Table = {
    0,   100, 110, 120, 130, 150, 160, 180, 200, 220, 240, 270, 300,
    330, 360, 390, 430, 470, 510, 560, 620, 680, 750, 820, 910,
};

// Every second value is the E96 value of the same place; 920 is the
// standard's own deviation from the rounded 10^(k/192) (919).
inline constexpr std::array<int16_t, 193> kE192Table = {
    0,   100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120, 121,
    123, 124, 126, 127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150,
    152, 154, 156, 158, 160, 162, 164, 165, 167, 169, 172, 174, 176, 178, 180, 182, 184, 187,
    189, 191, 193, 196, 198, 200, 203, 205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232,
    234, 237, 240, 243, 246, 249, 252, 255, 258, 261, 264, 267, 271, 274, 277, 280, 284, 287,
    291, 294, 298, 301, 305, 309, 312, 316, 320, 324, 328, 332, 336, 340, 344, 348, 352, 357,
    361, 365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417, 422, 427, 432, 437, 442,
    448, 453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530, 536, 542, 549,
    556, 562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673, 681,
    690, 698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845,
    856, 866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988,
};

// Every series a search can run over, coarsest first.
enum class SeriesName : int16_t { E3, E6, E12, E24, E48, E96, E192 };

inline constexpr std::array<SeriesName, 7> kAllSeries = {
    SeriesName::E3,  SeriesName::E6,  SeriesName::E12, SeriesName::E24,
    SeriesName::E48, SeriesName::E96, SeriesName::E192};

// "E3", "E6", "E12", ...
std::string_view SeriesText(SeriesName series);
// The series named by text such as "E24" or "e24".
std::optional<SeriesName> SeriesFromText(std::string_view text);

// The table to search: the loaded calculator tables for E12, E48 and E96,
// the constant ones above for the others.
PreferredTable SeriesTable(const PreferredTables& tables, SeriesName series);

}  // namespace ohmpair
