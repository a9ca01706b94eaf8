#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
  std::size_t width = 0;
  std::size_t integerPositions = 0;
  std::size_t places = 0;
  bool grouping = false;
};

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

 private:
  struct Field {
    std::size_t start = 0;
    FieldShape shape;
    bool (*write)(char*, const FieldShape&, double) = nullptr;  // false: the general way
  };
  std::string text_;
  std::string blank_;  // the mask with every field blank
  std::vector<Field> fields_;
};

// Converts typed text to a number the way the entry dialogs read it: a
// decimal prefix (exponent letters E or D), or the &H/&O/&Q/&B/&digit radix
// forms; anything unreadable gives 0.
double NumberFromText(std::string_view text);

// The tolerance dialog's integer answer: nearest integer, halves to even;
// empty when the result does not fit a 16-bit signed integer.
std::optional<int16_t> RoundToChoice(double value);

}  // namespace ohmpair
