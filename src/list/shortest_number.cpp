#include "list/shortest_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace ohmpair {

namespace {

// Below this every whole double has the integer's own digits as its
// shortest form (neighbours are at most 1 apart, so no shorter digit string
// lies closer to it than to them).
constexpr double kWholeLimit = 1e15;

// value is whole and below kWholeLimit in magnitude.
char* WriteWhole(char* out, double value) {
  if (std::signbit(value)) *out++ = '-';
  const auto n = static_cast<uint64_t>(std::fabs(value));
  // to_chars takes the exponent form only when it is strictly shorter:
  // "1e+06" (5 characters) beats "1000000" (7), "10000" ties with "1e+04"
  // and stays. That needs five trailing zeros at least, so every other
  // number is its plain digits.
  if (n % 100000 != 0 || n == 0) return std::to_chars(out, out + kLongestShortest, n).ptr;
  char digits[20];
  const int length = static_cast<int>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
  int significant = length;
  while (digits[significant - 1] == '0') --significant;
  const int exponentLength = significant + (significant > 1 ? 1 : 0) + 4;
  if (exponentLength >= length) return std::copy(digits, digits + length, out);
  *out++ = digits[0];
  if (significant > 1) {
    *out++ = '.';
    out = std::copy(digits + 1, digits + significant, out);
  }
  const int exponent = length - 1;  // 5..14 here
  *out++ = 'e';
  *out++ = '+';
  *out++ = static_cast<char>('0' + exponent / 10);
  *out++ = static_cast<char>('0' + exponent % 10);
  return out;
}

}  // namespace

char* WriteShortest(char* out, double value) {
  // The round trip through an integer is the cheap wholeness test.
  if (std::fabs(value) < kWholeLimit &&
      static_cast<double>(static_cast<int64_t>(value)) == value) {
    return WriteWhole(out, value);
  }
  return std::to_chars(out, out + kLongestShortest, value).ptr;
}

void AppendShortest(std::string& out, double value) {
  char text[kLongestShortest];
  out.append(text, WriteShortest(text, value));
}

void AppendJsonNumber(std::string& out, double value) {
  if (std::isfinite(value)) {
    AppendShortest(out, value);
  } else {
    out += "null";
  }
}

}  // namespace ohmpair
