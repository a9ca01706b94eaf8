// Shortest digits: whole numbers split in one word, few places tried, Dragonbox for the rest.
#include "report/shortest_number.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "display/exact_decimal.h"
#include "values/ascii.h"

namespace ohmpair {

namespace {

// Below this every whole double has the integer's own digits as its
// shortest form (neighbours are at most 1 apart, so no shorter digit string
// lies closer to it than to them).
constexpr double kWholeLimit = 1e15;

// n below 10^8 as eight characters, leading zeros included, the first in
// the lowest byte: both halves of four digits, then the four pairs, then
// the eight digits are split at once by multiplying, each lane of the word
// too narrow for its product to reach the next.
uint64_t EightDigits(uint64_t n) {
  const uint64_t halves = n / 10000 | (n % 10000) << 32;
  const uint64_t hundreds = (halves * 10486) >> 20 & 0x0000007F0000007F;
  const uint64_t pairs = hundreds | (halves - hundreds * 100) << 16;
  const uint64_t tens = (pairs * 103) >> 10 & 0x000F000F000F000F;
  return (tens | (pairs - tens * 10) << 8) + 0x3030303030303030;
}

// The decimal digits of n, as to_chars writes them. Below 10^8, where all
// but the largest totals lie, no step waits on the one before; like
// WriteShortest it may fill the room after the digits.
char* WriteDigits(char* out, uint64_t n) {
  if (n == 0) {
    *out = '0';
    return out + 1;
  }
  const auto length = static_cast<std::size_t>(detail::DigitCount(n));
  if (std::endian::native == std::endian::little && n < 100000000) {
    const uint64_t text = EightDigits(n) >> (8 * (8 - length));
    std::memcpy(out, &text, sizeof text);
    return out + length;
  }
  char* const end = out + length;
  char* p = end;
  // Four digits a step: the two pairs of a step do not wait on each other,
  // and the chain of divisions is half as long.
  while (n >= 10000) {
    const uint64_t rest = n / 10000;
    const auto four = static_cast<std::size_t>(n - rest * 10000);
    p -= 4;
    std::memcpy(p, &kDigitPairs[four / 100 * 2], 2);
    std::memcpy(p + 2, &kDigitPairs[four % 100 * 2], 2);
    n = rest;
  }
  if (n >= 100) {
    p -= 2;
    std::memcpy(p, &kDigitPairs[static_cast<std::size_t>(n % 100) * 2], 2);
    n /= 100;
  }
  if (n >= 10) {
    std::memcpy(p - 2, &kDigitPairs[static_cast<std::size_t>(n) * 2], 2);
  } else {
    p[-1] = static_cast<char>('0' + n);
  }
  return end;
}

// value is whole and below kWholeLimit in magnitude.
char* WriteWhole(char* out, double value) {
  if (std::signbit(value)) *out++ = '-';
  const auto n = static_cast<uint64_t>(std::fabs(value));
  // to_chars takes the exponent form only when it is strictly shorter:
  // "1e+06" (5 characters) beats "1000000" (7), "10000" ties with "1e+04"
  // and stays. That needs five trailing zeros at least, so every other
  // number is its plain digits.
  if (n % 100000 != 0 || n == 0) return WriteDigits(out, n);
  char digits[20];
  const int length = static_cast<int>(WriteDigits(digits, n) - digits);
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

// The shortest digits that read back as value (finite, not zero), laid out
// as to_chars lays them out: plain unless the exponent form is strictly
// shorter. {fmt}'s Dragonbox finds the same digits as libstdc++'s Ryu, the
// shortest and of those the nearest, in about a third of the time.
char* WriteShortestDigits(char* out, double value) {
  const auto decimal = fmt::detail::dragonbox::to_decimal(value);
  if (std::signbit(value)) *out++ = '-';
  char digits[20];
  const int count = static_cast<int>(WriteDigits(digits, decimal.significand) - digits);
  const int exponent = decimal.exponent;
  const int point = count + exponent;  // digits before the decimal point
  const int shown = point - 1;         // the exponent form's exponent
  const int magnitude = shown < 0 ? -shown : shown;
  const int exponentLength = count + (count > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
  int plainLength = 0;
  if (exponent >= 0) {
    plainLength = count + exponent;
  } else if (point > 0) {
    plainLength = count + 1;
  } else {
    plainLength = 2 - point + count;
  }
  if (exponentLength < plainLength) {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = '.';
      out = std::copy(digits + 1, digits + count, out);
    }
    *out++ = 'e';
    *out++ = shown < 0 ? '-' : '+';
    if (magnitude >= 100) *out++ = static_cast<char>('0' + magnitude / 100);
    std::memcpy(out, &kDigitPairs[static_cast<std::size_t>(magnitude % 100) * 2], 2);
    return out + 2;
  }
  // A whole number in plain form is written with all its exact digits, not
  // the shortest ones padded with zeros; those are the large ones, rare.
  if (exponent >= 0) return std::to_chars(out, out + kLongestShortest, std::fabs(value)).ptr;
  if (point > 0) {
    out = std::copy(digits, digits + point, out);
    *out++ = '.';
    return std::copy(digits + point, digits + count, out);
  }
  *out++ = '0';
  *out++ = '.';
  out = std::fill_n(out, -point, '0');
  return std::copy(digits, digits + count, out);
}

// Infinities, NaN and zero keep to_chars' own spelling.
char* WriteShortestAny(char* out, double value) {
  if (std::isfinite(value) && value != 0) return WriteShortestDigits(out, value);
  return std::to_chars(out, out + kLongestShortest, value).ptr;
}

}  // namespace

char* WriteShortest(char* out, double value) {
  // The round trip through an integer is the cheap wholeness test.
  if (std::fabs(value) < kWholeLimit && static_cast<double>(static_cast<int64_t>(value)) == value) {
    return WriteWhole(out, value);
  }
  return WriteShortestAny(out, value);
}

namespace {

// Tenths, hundredths and thousandths below this have at most 15 significant
// digits. Two different decimals of 15 digits or fewer never read as the
// same double, so such a decimal that reads back as the value is its
// shortest text, the one to_chars picks; and with at most three places the
// plain form is never longer than the exponent form.
constexpr double kFewPlacesLimit = 1e11;
constexpr std::size_t kMostFewPlaces = 3;

// -12.5 as -125 and one place: the sign, the integer part, the point and
// the places. The last place is never 0: the number would then have read
// back from one place fewer already, or be whole.
char* WritePlaces(char* out, double scaled, std::size_t places) {
  if (scaled < 0) *out++ = '-';
  const auto units = static_cast<uint64_t>(std::fabs(scaled));
  const uint64_t unit = detail::kPow10[places];
  out = WriteDigits(out, units / unit);
  uint64_t fraction = units % unit;
  *out++ = '.';
  char* const end = out + places;
  for (char* p = end; p != out; fraction /= 10) *--p = static_cast<char>('0' + fraction % 10);
  return end;
}

}  // namespace

char* WriteShortestFewPlaces(char* out, double value) {
  if (!(std::fabs(value) < kFewPlacesLimit) ||
      static_cast<double>(static_cast<int64_t>(value)) == value) {
    return WriteShortest(out, value);
  }
  for (std::size_t places = 1; places <= kMostFewPlaces; ++places) {
    const auto scale = static_cast<double>(detail::kPow10[places]);
    const double scaled = std::nearbyint(value * scale);
    // The quotient is the double nearest scaled / 10^places, so equality
    // means that decimal reads back as the value.
    if (scaled / scale == value) return WritePlaces(out, scaled, places);
  }
  return WriteShortestAny(out, value);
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

LadderTexts::LadderTexts(const SeriesLadder& ladder) {
  for (std::size_t slot = 0; slot < ladder.Slots(); ++slot) {
    char text[kLongestShortest];
    const auto length = static_cast<std::size_t>(WriteShortest(text, ladder.SlotOhms(slot)) - text);
    Text entry{};
    if (length <= entry.Chars.size()) {
      std::memcpy(entry.Chars.data(), text, length);
      entry.Length = static_cast<uint8_t>(length);
    }  // else length 0: printed when asked for
    texts_.push_back(entry);
  }
}

char* LadderTexts::Write(char* out, const SeriesLadder& ladder, int16_t mantissa,
                         int16_t decade) const {
  return Write(out, ladder.SlotOf(mantissa, decade), PreferredOhms(mantissa, decade));
}

char* LadderTexts::Write(char* out, std::ptrdiff_t slot, double value) const {
  if (slot >= 0) {
    const Text& text = texts_[static_cast<std::size_t>(slot)];
    if (text.Length > 0) {
      std::memcpy(out, text.Chars.data(), text.Chars.size());
      return out + text.Length;
    }
  }
  return WriteShortest(out, value);
}

}  // namespace ohmpair
