#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ohmpair {

// ASCII only, whatever the locale: typed entries, keys and arguments are
// read the same everywhere.
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr char ToUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char ToLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// "00" to "99", for writers that put out two digits per division.
inline constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// n below 10^8 as eight characters, leading zeros included, the first in
// the lowest byte (so for little-endian stores): both halves of four digits,
// then the four pairs, then the eight digits are split at once by
// multiplying, each lane of the word too narrow for its product to reach
// the next.
constexpr uint64_t EightDigits(uint64_t n) {
  const uint64_t halves = n / 10000 | (n % 10000) << 32;
  const uint64_t hundreds = (halves * 10486) >> 20 & 0x0000007F0000007F;
  const uint64_t pairs = hundreds | (halves - hundreds * 100) << 16;
  const uint64_t tens = (pairs * 103) >> 10 & 0x000F000F000F000F;
  return (tens | (pairs - tens * 10) << 8) + 0x3030303030303030;
}

}  // namespace ohmpair
