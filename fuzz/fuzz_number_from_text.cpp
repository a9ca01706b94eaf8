// Fuzzing typed entry text to number: any bytes at all.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "display/typed_number.h"

namespace {

bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// When text is a plain decimal the C library can read too (sign, at most 18
// mantissa digits, point, exponent letter E and digits, nothing else), sets
// number to the C library's value and returns true.
bool ReadByLibrary(const std::string& text, double& number) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  int digits = 0;
  int fraction = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i, ++fraction) ++digits;
  }
  if (digits == 0 || digits > 18) return false;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t first = i;
    for (; i < text.size() && IsDigit(text[i]) && i - first < 4; ++i)
      exponent = exponent * 10 + (text[i] - '0');
    if (i == first || exponent > 324) return false;
    if (negative) exponent = -exponent;
  }
  if (i != text.size() || exponent - fraction < -306 || exponent - fraction > 306) return false;
  number = std::strtod(text.c_str(), nullptr);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const double number = ohmpair::NumberFromText(text);
  if (std::isnan(number)) std::abort();

  // Leading blanks are skipped, and whatever follows the number is ignored:
  // an "x" after the text can never become part of it.
  if (!Same(ohmpair::NumberFromText("   " + text), number)) std::abort();
  if (!Same(ohmpair::NumberFromText(text + "x"), number)) std::abort();

  // A minus sign in front negates a number that starts with a digit or point.
  if (!text.empty() && (IsDigit(text[0]) || text[0] == '.') &&
      !Same(ohmpair::NumberFromText("-" + text), -number)) {
    std::abort();
  }

  double expected = 0;
  if (ReadByLibrary(text, expected) && !Same(number, expected)) std::abort();
  return 0;
}
