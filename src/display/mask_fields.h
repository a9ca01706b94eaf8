#pragma once

// Reading a mask and writing one number into one of its fields: the general
// way that every mask takes, and that the prepared result-line masks fall
// back on. Shared by the number text files only.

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
  std::size_t literalStart = 0;
  std::size_t literalLength = 0;
  FieldShape field;
};

// A mask read into its segments (the last one without a field), and its
// text with every field blank: the line before any number is written in.
struct ParsedMask {
  std::string text;
  std::string blank;
  std::vector<Segment> segments;
};

void ParseMask(std::string_view mask, ParsedMask& parsed);

// How the integer part of a field is shown: its digits (a lone 0 when it
// has none) and whether commas go between them; empty when the field
// overflows.
struct FieldLayout {
  std::size_t shownDigits = 0;
  bool commas = false;
};

[[gnu::always_inline]] inline std::optional<FieldLayout> LayoutOf(const FieldShape& shape,
                                                                  bool negative,
                                                                  std::size_t integerDigits) {
  if (integerDigits > shape.integerPositions) return std::nullopt;
  FieldLayout layout;
  layout.shownDigits = integerDigits > 0 ? integerDigits : 1;
  layout.commas = shape.grouping && integerDigits + integerDigits / 3 <= shape.integerPositions;
  const std::size_t length = (negative ? 1 : 0) + layout.shownDigits +
                             (layout.commas ? (layout.shownDigits - 1) / 3 : 0) +
                             (shape.places > 0 ? 1 + shape.places : 0);
  if (length > shape.width) return std::nullopt;
  return layout;
}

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
