#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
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

// Converts typed text to a number the way the entry dialogs read it: a
// decimal prefix (exponent letters E or D), or the &H/&O/&Q/&B/&digit radix
// forms; anything unreadable gives 0.
double NumberFromText(std::string_view text);

// The tolerance dialog's integer answer: nearest integer, halves to even;
// empty when the result does not fit a 16-bit signed integer.
std::optional<int16_t> RoundToChoice(double value);

}  // namespace ohmpair
