// Reading typed entry text: the decimal prefix, the &H, &O and &B forms, the rounding.
#include "display/typed_number.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <system_error>

#include "values/ascii.h"

namespace ohmpair {

namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

// "&" forms: the digits make an unsigned 16-bit value read as signed.
double RadixNumber(std::string_view text) {
  std::size_t i = 1;  // after "&"
  int radix = 8;
  if (i < text.size()) {
    switch (ToUpper(text[i])) {
      case 'H':
        radix = 16;
        ++i;
        break;
      case 'B':
        radix = 2;
        ++i;
        break;
      case 'O':
      case 'Q':
        ++i;
        break;
      default:
        break;  // "&" directly followed by octal digits
    }
  }
  uint32_t value = 0;
  bool anyDigit = false;
  for (; i < text.size() && DigitValue(text[i]) < radix; ++i) {
    value = value * static_cast<uint32_t>(radix) + static_cast<uint32_t>(DigitValue(text[i]));
    if (value > 0xFFFF) return 0;
    anyDigit = true;
  }
  if (!anyDigit) return 0;
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}
}  // namespace

double NumberFromText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  text.remove_prefix(i);
  if (!text.empty() && text[0] == '&') return RadixNumber(text);

  i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The mantissa's digits, leading zeros included, are copied into a form
  // from_chars rounds correctly: an integer and a power of ten.
  constexpr int kMaxMantissaDigits = 18;
  std::array<char, kMaxMantissaDigits + 8> canonical{};
  int digitCount = 0;
  int fractionDigits = 0;
  auto takeDigits = [&](bool fraction) {
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      if (digitCount < kMaxMantissaDigits) {
        canonical[static_cast<std::size_t>(digitCount)] = text[i];
      }
      ++digitCount;
      if (fraction) ++fractionDigits;
    }
  };
  takeDigits(false);
  if (i < text.size() && text[i] == '.') {
    ++i;
    takeDigits(true);
  }
  if (digitCount == 0 || digitCount > kMaxMantissaDigits) return 0;

  int exponent = 0;
  if (i < text.size() && (ToUpper(text[i]) == 'E' || ToUpper(text[i]) == 'D')) {
    ++i;
    bool exponentNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponentNegative = text[i++] == '-';
    if (i == text.size() || !IsDigit(text[i])) return 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      exponent = exponent * 10 + (text[i] - '0');
      if (exponent > 324) return 0;
    }
    if (exponentNegative) exponent = -exponent;
  }
  const int scale = exponent - fractionDigits;
  if (scale < -306 || scale > 306) return 0;

  char* end = canonical.data() + digitCount;
  *end++ = 'e';
  end = std::to_chars(end, canonical.data() + canonical.size(), scale).ptr;
  double magnitude = 0;
  const auto result = std::from_chars(canonical.data(), end, magnitude);
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond the largest double: the nearest representable value in the
    // sense of IEEE rounding is infinity. (The smallest reachable value,
    // 10^-306, is well inside the normal range.)
    magnitude = std::numeric_limits<double>::infinity();
  }
  if (magnitude == 0) return 0;
  return negative ? -magnitude : magnitude;
}

std::optional<int16_t> RoundToChoice(double value) {
  if (!(std::fabs(value) < 65536.0)) return std::nullopt;  // also NaN
  double rounded = std::floor(value);
  const double fraction = value - rounded;  // exact for every double
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0)) rounded += 1;
  if (rounded < std::numeric_limits<int16_t>::min() ||
      rounded > std::numeric_limits<int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int16_t>(rounded);
}

}  // namespace ohmpair
