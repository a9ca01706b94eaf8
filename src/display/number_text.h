// Numbers as the calculator writes them: the plain text form and through a digit mask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace ohmpair {

// The plain text form of a number: "-" or " ", the number (16 significant
// digits at most, exponent form for very large or small non-whole values),
// then one blank. 37 gives " 37 ", -0.5 gives "-.5 ".
std::string FreeNumberText(double value);

// Renders the numbers through a digit-position mask, one number per field,
// left to right; literals travel with the field they follow or precede.
std::string FormatWithMask(std::string_view mask, std::span<const double> numbers);
std::string FormatWithMask(std::string_view mask, std::initializer_list<double> numbers);
// The same, appended to out: the hot path of result listing avoids a
// temporary string per line.
void AppendWithMask(std::string& out, std::string_view mask, std::span<const double> numbers);

// One number field of a mask, read from its characters.
struct FieldShape {
  std::size_t Width = 0;
  std::size_t IntegerPositions = 0;
  std::size_t Places = 0;
  bool Grouping = false;
};

}  // namespace ohmpair
