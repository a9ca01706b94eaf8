// A number's 16 digits: exact rounding in 128 bits, a printer for the rest, the plain form.
#include "display/exact_decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace ohmpair::detail {

namespace {

// 16 significant digits of a non-whole magnitude in [2^-20, 2^53), rounded
// to nearest with exact halves to even, from the exact binary value.
void RoundExactly(Decimal& d, double magnitude) {
  const uint64_t bits = std::bit_cast<uint64_t>(magnitude);
  const int binaryExponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  // magnitude = mantissa / 2^shift; non-whole, so shift is at least 1.
  const int shift = 52 - binaryExponent;
  // floor(log10 magnitude), first guessed from the binary exponent and a
  // double comparison, then settled by the exact digits.
  static constexpr std::array<double, 24> kDoublePowers = {
      1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,
      1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
  int decimalExponent = (binaryExponent * 78913) >> 18;  // floor(b log10 2)
  if (magnitude >= kDoublePowers[static_cast<std::size_t>(decimalExponent + 8)]) ++decimalExponent;
  Uint128 scaled = 0;
  uint64_t whole = 0;
  for (;;) {
    scaled = mantissa * kPow10Wide[static_cast<std::size_t>(15 - decimalExponent)];
    whole = static_cast<uint64_t>(scaled >> shift);
    if (whole >= kPow10[16]) {
      ++decimalExponent;
    } else if (whole < kPow10[15]) {
      --decimalExponent;
    } else {
      break;
    }
  }
  const Uint128 half = Uint128{1} << (shift - 1);
  const Uint128 rest = scaled & ((Uint128{1} << shift) - 1);
  if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
  if (whole == kPow10[16]) {
    whole = kPow10[15];
    ++decimalExponent;
  }
  d.Digits = whole;
  d.Count = kSignificantDigits;
  d.PointPos = decimalExponent + 1;
}

// The same rounding for the magnitudes outside the exact path; to_chars
// with a precision rounds the exact binary value, halves to even.
void RoundByPrinter(Decimal& d, double magnitude) {
  std::array<char, 32> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                    std::chars_format::scientific, kSignificantDigits - 1);
  // text: d.ddddddddddddddde[+-]xx[x]
  const char* p = text.data();
  d.Digits = 0;
  for (; p < result.ptr && *p != 'e'; ++p) {
    if (*p != '.') d.Digits = d.Digits * 10 + static_cast<uint64_t>(*p - '0');
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), result.ptr, exponent);
  d.Count = kSignificantDigits;
  d.PointPos = exponent + 1;
}

char* WriteText(char* p, std::string_view text) { return std::copy(text.begin(), text.end(), p); }

}  // namespace

Decimal RoundedDecimalOf(double value) {
  Decimal d;
  if (std::isnan(value)) {
    d.Kind = Decimal::Kind::NotANumber;
    return d;
  }
  // Negative zero is no negative number.
  d.Negative = value < 0;
  const double magnitude = std::fabs(value);
  if (magnitude == 0) return d;
  if (std::isinf(magnitude)) {
    d.Kind = Decimal::Kind::Infinite;
    return d;
  }
  constexpr double kTwoTo53 = 9007199254740992.0;
  constexpr double kTwoToMinus20 = 1.0 / 1048576.0;
  if (magnitude >= kTwoToMinus20 && magnitude < kTwoTo53) {
    RoundExactly(d, magnitude);
  } else {
    // Whole numbers from 2^53 to 10^16 have at most 16 digits, so these
    // digits are all of theirs.
    RoundByPrinter(d, magnitude);
  }
  // Only whole numbers reach 10^16; below 0.1 nothing is whole but zero.
  d.ExponentForm = magnitude >= 1e16 || magnitude < 0.1;
  return d;
}

char* WriteFreeText(char* p, const Decimal& d, bool leadingBlank) {
  if (d.Negative) {
    *p++ = '-';
  } else if (leadingBlank) {
    *p++ = ' ';
  }
  if (d.Kind == Decimal::Kind::NotANumber) return WriteText(p, "NaN ");
  if (d.Kind == Decimal::Kind::Infinite) return WriteText(p, "Inf ");
  if (d.Count == 0) return WriteText(p, "0 ");
  std::array<char, 20> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), d.Digits).ptr;
  std::string_view digits(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  if (d.ExponentForm) {
    while (digits.back() == '0') digits.remove_suffix(1);
    *p++ = digits[0];
    if (digits.size() > 1) {
      *p++ = '.';
      p = WriteText(p, digits.substr(1));
    }
    const int exponent = d.PointPos - 1;
    const int size = exponent < 0 ? -exponent : exponent;
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    *p++ = static_cast<char>('0' + size / 100);
    *p++ = static_cast<char>('0' + size / 10 % 10);
    *p++ = static_cast<char>('0' + size % 10);
  } else {
    // The point lies at or after the first digit, and a whole number below
    // 10^16 has all its digits here.
    const auto integerDigits = static_cast<std::size_t>(d.PointPos);
    p = WriteText(p, digits.substr(0, integerDigits));
    std::string_view fraction = digits.substr(integerDigits);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    if (!fraction.empty()) {
      *p++ = '.';
      p = WriteText(p, fraction);
    }
  }
  *p++ = ' ';
  return p;
}

void RoundToPlaces(Decimal& d, std::size_t places) {
  const long long kept = static_cast<long long>(d.PointPos) + static_cast<long long>(places);
  if (d.Count == 0 || kept >= d.Count) return;
  if (kept < 0) {
    // Even the first digit cut off is a leading zero of the fraction.
    d.Digits = 0;
    d.Count = 0;
    return;
  }
  const uint64_t unit = kPow10[static_cast<std::size_t>(d.Count - kept)];
  uint64_t rounded = d.Digits / unit;
  if (d.Digits % unit >= unit / 2) ++rounded;
  d.Digits = rounded;
  d.Count = static_cast<int>(kept);
  if (rounded == kPow10[static_cast<std::size_t>(kept)]) {
    // The carry ran through every digit kept: 999.96 becomes 1000.0.
    ++d.Count;
    ++d.PointPos;
  }
}

}  // namespace ohmpair::detail
