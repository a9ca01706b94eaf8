// The 16 significant digits of a number, exactly rounded, for the number text files.
#pragma once

// The 16 significant digits of a number, exactly as the plain text form and
// the mask fields round them. Shared by the number text files only.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace ohmpair::detail {

// Result listing formats tens of millions of numbers, so the digits of the
// common values come from exact integer arithmetic rather than a general
// printer: a 53-bit mantissa times a power of ten up to 10^22 needs 128 bits.

__extension__ using Uint128 = unsigned __int128;

inline constexpr int kSignificantDigits = 16;

template <typename T, std::size_t N>
constexpr std::array<T, N> PowersOfTen() {
  std::array<T, N> powers{};
  T p = 1;
  for (T& entry : powers) {
    entry = p;
    p *= 10;
  }
  return powers;
}
inline constexpr auto kPow10 = PowersOfTen<uint64_t, 20>();
inline constexpr auto kPow10Wide = PowersOfTen<Uint128, 23>();

inline int DigitCount(uint64_t value) {
  // bit_width * log10(2) guesses low by at most one.
  const int guess = (static_cast<int>(std::bit_width(value)) * 1233) >> 12;
  return guess + (guess < 20 && value >= kPow10[static_cast<std::size_t>(guess)] ? 1 : 0);
}

// A number as the plain text form sees it: value = digits x 10^(pointPos -
// count), where digits has exactly count decimal digits (count 0 for zero).
struct Decimal {
  enum class Kind { Finite, NotANumber, Infinite };
  Kind Kind = Kind::Finite;
  bool Negative = false;
  bool ExponentForm = false;
  uint64_t Digits = 0;
  int Count = 0;
  int PointPos = 0;
};

// Everything but the whole numbers from 1 up to 2^53.
Decimal RoundedDecimalOf(double value);

// Kept small so that it inlines: whole numbers are most of what a result
// line shows, and they need no rounding.
inline Decimal DecimalOf(double value) {
  // |value| = mantissa / 2^shift for a normal number: whole, from 1 to
  // 2^53, when no bit of the mantissa lies below the binary point.
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const int shift = 1075 - static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  if (shift >= 0 && shift <= 52 && (mantissa & ((uint64_t{1} << shift) - 1)) == 0) {
    Decimal d;
    d.Negative = (bits >> 63) != 0;
    d.Digits = mantissa >> shift;
    d.Count = DigitCount(d.Digits);
    d.PointPos = d.Count;
    return d;
  }
  return RoundedDecimalOf(value);
}

// "-1.234567890123456E-308 " is the longest.
inline constexpr std::size_t kLongestFreeText = 24;

// Writes the plain text form, optionally without the blank that stands for a
// plus sign, and returns the end.
char* WriteFreeText(char* p, const Decimal& d, bool leadingBlank);

// Cuts the digits after the given number of decimal places, rounding the
// 16-digit text with halves away from zero.
void RoundToPlaces(Decimal& d, std::size_t places);

}  // namespace ohmpair::detail
