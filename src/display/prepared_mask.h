// A mask read once and filled over and over, as the result listing fills its two line masks.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "display/number_text.h"

namespace ohmpair {

// A mask read once, for a caller that fills the same mask over and over:
// the result listing fills one of two masks for every line it writes, and
// most of its numbers take a shortcut that needs neither the mask's text
// nor the numbers' 16-digit texts. Append gives exactly what AppendWithMask
// gives; anything unusual (an overflow, a non-number, a number far from the
// field's size, too few numbers) goes the general way.
class PreparedMask {
 public:
  explicit PreparedMask(std::string_view mask);
  void Append(std::string& out, std::span<const double> numbers) const;

  // For a caller that fills some fields with the same numbers again and
  // again: field i's text for a number, FieldWidth(i) characters exactly as
  // Append puts them in the line at FieldStart(i) of the blank line; false
  // when the number needs the general way.
  std::size_t FieldCount() const { return fields_.size(); }
  std::size_t FieldStart(std::size_t i) const { return fields_[i].Start; }
  std::size_t FieldWidth(std::size_t i) const { return fields_[i].Shape.Width; }
  std::string_view Blank() const { return blank_; }
  bool WriteField(std::size_t i, char* text, double value) const;

 private:
  struct Field {
    std::size_t Start = 0;
    FieldShape Shape;
    bool (*Write)(char*, const FieldShape&, double) = nullptr;  // false: the general way
  };
  std::string text_;
  std::string blank_;  // the mask with every field blank
  std::vector<Field> fields_;
};

}  // namespace ohmpair
