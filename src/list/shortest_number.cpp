#include "list/shortest_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace ohmpair {

namespace {

// Below this every whole double has the integer's own digits as its
// shortest form (neighbours are at most 1 apart, so no shorter digit string
// lies closer to it than to them).
constexpr double kWholeLimit = 1e15;

char* WriteWhole(char* out, double value) {
  const bool negative = std::signbit(value);
  if (negative) *out++ = '-';
  auto n = static_cast<uint64_t>(negative ? -value : value);
  if (n == 0) {
    *out++ = '0';
    return out;
  }
  char digits[20];
  int length = 0;
  for (uint64_t rest = n; rest != 0; rest /= 10) digits[length++] = static_cast<char>('0' + rest % 10);
  // digits[] holds the number backwards; trailing zeros come first.
  int zeros = 0;
  while (digits[zeros] == '0') ++zeros;
  const int significant = length - zeros;
  // to_chars takes the exponent form only when it is strictly shorter:
  // "1e+06" (5) beats "1000000" (7), "10000" ties with "1e+04" and stays.
  const int exponentLength = significant + (significant > 1 ? 1 : 0) + 4;
  if (exponentLength < length) {
    *out++ = digits[length - 1];
    if (significant > 1) {
      *out++ = '.';
      for (int i = length - 2; i >= zeros; --i) *out++ = digits[i];
    }
    const int exponent = length - 1;  // 4..14 here
    *out++ = 'e';
    *out++ = '+';
    *out++ = static_cast<char>('0' + exponent / 10);
    *out++ = static_cast<char>('0' + exponent % 10);
    return out;
  }
  for (int i = length - 1; i >= 0; --i) *out++ = digits[i];
  return out;
}

}  // namespace

char* WriteShortest(char* out, double value) {
  if (std::fabs(value) < kWholeLimit && value == std::trunc(value)) return WriteWhole(out, value);
  return std::to_chars(out, out + kLongestShortest, value).ptr;
}

void AppendShortest(std::string& out, double value) {
  char text[kLongestShortest];
  out.append(text, WriteShortest(text, value));
}

}  // namespace ohmpair
