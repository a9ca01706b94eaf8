// Typed entry text as the dialogs read it: decimals, radix forms, the tolerance choice.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ohmpair {

// Converts typed text to a number the way the entry dialogs read it: a
// decimal prefix (exponent letters E or D), or the &H/&O/&Q/&B/&digit radix
// forms; anything unreadable gives 0.
double NumberFromText(std::string_view text);

// The tolerance dialog's integer answer: nearest integer, halves to even;
// empty when the result does not fit a 16-bit signed integer.
std::optional<int16_t> RoundToChoice(double value);

}  // namespace ohmpair
