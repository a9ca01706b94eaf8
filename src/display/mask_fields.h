// Reading a mask into its fields and writing one number into a field, the general way.
#pragma once

// Reading a mask and writing one number into one of its fields: the general
// way that every mask takes, and that the prepared result-line masks fall
// back on. Shared by the number text files only.

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/exact_decimal.h"
#include "display/number_text.h"

namespace ohmpair::detail {

// A run of literal characters and the field that follows it; a field of
// width 0 means the mask ends after the literal.
struct Segment {
  std::size_t LiteralStart = 0;
  std::size_t LiteralLength = 0;
  FieldShape Field;
};

// A mask read into its segments (the last one without a field), and its
// text with every field blank: the line before any number is written in.
struct ParsedMask {
  std::string Text;
  std::string Blank;
  std::vector<Segment> Segments;
};

void ParseMask(std::string_view mask, ParsedMask& parsed);

// How the integer part of a field is shown: its digits (a lone 0 when it
// has none) and whether commas go between them; empty when the field
// overflows.
struct FieldLayout {
  std::size_t ShownDigits = 0;
  bool Commas = false;
};

[[gnu::always_inline]] inline std::optional<FieldLayout> LayoutOf(const FieldShape& shape,
                                                                  bool negative,
                                                                  std::size_t integerDigits) {
  if (integerDigits > shape.IntegerPositions) return std::nullopt;
  FieldLayout layout;
  layout.ShownDigits = integerDigits > 0 ? integerDigits : 1;
  layout.Commas = shape.Grouping && integerDigits + integerDigits / 3 <= shape.IntegerPositions;
  const std::size_t length = (negative ? 1 : 0) + layout.ShownDigits +
                             (layout.Commas ? (layout.ShownDigits - 1) / 3 : 0) +
                             (shape.Places > 0 ? 1 + shape.Places : 0);
  if (length > shape.Width) return std::nullopt;
  return layout;
}

// The shortcut for a number of ordinary size: the rounding to the field's
// places is settled on the double itself, and the 16-digit text is made only
// for a number that lies close to a half of the last place. The 16-digit
// text is within 5e-16 of the number (relative) and the scaled double within
// 1.2e-16, so away from the guard band both round to the same units.
inline constexpr std::size_t kShortcutPlaces = 8;
inline constexpr double kShortcutLimit = 1e15;   // scaled magnitudes, well inside 2^53
inline constexpr double kShortcutGuard = 2e-15;  // relative to the scaled magnitude
// Below this the number could turn 0 by the exponent rule, which drops the
// minus sign too.
inline constexpr double kShortcutSmallest = 1e-30;
inline constexpr auto kDoublePow10 = PowersOfTen<double, kShortcutPlaces + 1>();

// The units of a number that lies in the guard band, from its 16-digit text.
uint64_t UnitsNearHalf(double value, std::size_t places);

// The field's units of a number, with its sign; false when the number needs
// the general way.
[[gnu::always_inline]] inline bool ShortcutUnits(double value, std::size_t places, bool& negative,
                                                 uint64_t& units) {
  if (places > kShortcutPlaces) return false;
  const double magnitude = std::fabs(value);
  const double scaled = magnitude * kDoublePow10[places];
  if (!(scaled < kShortcutLimit)) return false;  // also NaN and infinity
  // Negative zero is no negative number.
  negative = value < 0;
  units = 0;
  if (magnitude == 0) return true;
  if (magnitude < kShortcutSmallest) return false;
  // Adding 2^52 rounds to the nearest integer and leaves it in the low
  // bits, without the long latency of conversions; the nearest integer is
  // the rounding wanted unless the number lies close to a half.
  constexpr double kTwoTo52 = 4503599627370496.0;
  const double shifted = scaled + kTwoTo52;
  const double nearest = shifted - kTwoTo52;          // exact
  const double offset = std::fabs(scaled - nearest);  // exact, at most 0.5
  units = std::bit_cast<uint64_t>(shifted) - std::bit_cast<uint64_t>(kTwoTo52);
  if (0.5 - offset > scaled * kShortcutGuard) return true;
  // A whole number and a half below 10^15 has at most 16 digits, so its
  // 16-digit text is exact and rounds away from zero: one above the whole
  // part. Halves are what the error of a target given to a half ohm is.
  if (places == 0 && offset == 0.5) {
    units += nearest < magnitude ? 1 : 0;
    return true;
  }
  units = UnitsNearHalf(value, places);
  return true;
}

// "000" to "999" as the bytes of an integer, the first character lowest.
inline constexpr auto kDigitTriples = [] {
  std::array<uint32_t, 1000> triples{};
  for (uint32_t i = 0; i < 1000; ++i) {
    triples[i] = ('0' + i / 100) | ('0' + i / 10 % 10) << 8 | ('0' + i % 10) << 16;
  }
  return triples;
}();

// Writes the field's digits, held as one integer in units of its last place
// (12.5 with two places is 1250), leftwards from end; returns where they
// start.
char* WriteUnits(char* end, uint64_t units, const FieldShape& shape, const FieldLayout& layout);

// Writes one number into one field, exactly its width, and returns the
// end; nullptr when the number needs the overflow form instead. The blanks
// on the left are written only when asked for.
char* WriteField(char* p, const FieldShape& shape, double value, bool fillBlanks);

// "%" and the plain text form without its leading blank.
inline constexpr std::size_t kLongestOverflow = 1 + kLongestFreeText;

char* WriteOverflow(char* p, const Decimal& d);

}  // namespace ohmpair::detail
