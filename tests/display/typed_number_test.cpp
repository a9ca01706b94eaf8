// Typed entry text as the dialogs read it, and the tolerance choice rounded to 16 bits.
#include "display/typed_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <utility>

namespace ohmpair {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct ReadCase {
  const char* text;
  double value;
};

// The comparison is exact, not within a tolerance, so each expected literal must be the very
// double the reader returns. A failed row doesn't end the loop, and the quotes around the text
// make leading blanks visible in the message.
void ExpectReadValues(std::span<const ReadCase> cases) {
  for (const ReadCase& c : cases) {
    EXPECT_EQ(NumberFromText(c.text), c.value) << '"' << c.text << '"';
  }
}

// Reading stops at the first character that cannot continue the number and keeps what came before:
// "4k7" gives 4 and "1,000" gives 1. D works as an exponent letter just as E does.
TEST(NumberFromText, ReadsTheDecimalPrefix) {
  const ReadCase cases[] = {
      {"1e3", 1000},
      {"1000", 1000},
      {"1000.0", 1000},
      {"+1000", 1000},
      {"1D3", 1000},
      {"1d3", 1000},
      {"1E+3", 1000},
      {"1,000", 1},
      {"10 00", 10},
      {"   42", 42},
      {".5", 0.5},
      {"5.", 5},
      {"+.5", 0.5},
      {"-.5e1", -5},
      {"4k7", 4},
      {"1.2.3", 1.2},
      {"2E-3", 0.002},
      {"1e3xyz", 1000},
      {"-2.5", -2.5},
      {"0.1", 0.1},
      {"2.0005", 2.0005},
      {"1E0000003", 1000},
      {"9007199254740993", 9007199254740992.0},  // a tie goes to the even double
      {"123456789012345678", 123456789012345678.0},
  };
  ExpectReadValues(cases);
}

// The digits wrap to a signed 16-bit value: &HFFFF is 65535 and comes out as -1, while &H10000
// keeps only its low 16 bits, 0. With no radix letter the digits are octal, so &17 is 8 + 7 = 15,
// and &18 stops before the 8 and gives 1.
TEST(NumberFromText, ReadsRadixFormsAsSigned16Bit) {
  const ReadCase cases[] = {
      {"&H3E8", 1000},    {"&h3e8", 1000}, {"&HFFFF", -1}, {"&H7FFF", 32767}, {"&H8000", -32768},
      {"&H0000FFFF", -1}, {"&H10000", 0},  {"&H", 0},      {"&O17", 15},      {"&Q17", 15},
      {"&q17", 15},       {"&17", 15},     {"&18", 1},     {"&8", 0},         {"&o177777", -1},
      {"&O200000", 0},    {"&B101", 5},    {"&b2", 0},     {"&", 0},          {"&X1", 0},
      {"  &H10", 16},     {"-&H10", 0},    {"&H1G", 1},
  };
  ExpectReadValues(cases);
}

// Zero is also the answer for unreadable text, so the result alone cannot tell "abc" from a typed
// 0.
TEST(NumberFromText, GivesZeroForWhatIsNoNumberOrOutOfRange) {
  const char* const zeros[] = {
      "",
      "   ",
      "abc",
      "-",
      "+",
      ".",
      "- 5",
      ".E5",
      "E5",
      // An exponent letter needs digits.
      "1e",
      "1E+",
      "1D-x",
      // 19 mantissa digits, counting leading zeros and the fraction.
      "1234567890123456789",
      "0000000000000000001",
      "1.000000000000000000",
      // Exponent above 324, and exponent minus fraction digits beyond 306.
      "1E325",
      "1E324",
      "1E307",
      "1.5E-306",
      "1E-307",
      "0.1E-306",
  };
  for (const char* text : zeros) {
    EXPECT_EQ(NumberFromText(text), 0) << '"' << text << '"';
  }
  // Just inside the limits.
  EXPECT_EQ(NumberFromText("000000000000000001"), 1);
  EXPECT_EQ(NumberFromText("1.00000000000000000"), 1);
  EXPECT_EQ(NumberFromText("1E306"), 1e306);
  // The limit applies to the written exponent less the fraction digits, not to the size of the
  // result: 10E306 passes and gives 1e307, while 1E307 is refused.
  EXPECT_EQ(NumberFromText("10E306"), 1e307);
  EXPECT_EQ(NumberFromText("1E-306"), 1e-306);
  // 17 fraction digits take -289 down to -306, the last exponent allowed.
  EXPECT_EQ(NumberFromText("0.00000000000000001E-289"), 1e-306);
  // Within the limits yet beyond the largest double.
  EXPECT_EQ(NumberFromText("999999999999999999E306"), kInf);
  EXPECT_EQ(NumberFromText("-1000E306"), -kInf);
}

// The range is judged after rounding: 32767.5 ties to the even 32768 and does not fit, while
// -32768.5 ties to -32768 and does. 0.49999999999999994 is the largest double below one half;
// adding 0.5 and truncating would turn it into 1.
TEST(RoundToChoice, RoundsHalvesToEvenWithinSixteenBits) {
  const std::pair<double, std::optional<int16_t>> cases[] = {
      {1, 1},
      {2, 2},
      {3, 3},
      {0.6, 1},
      {2.5, 2},
      {2.6, 3},
      {3.5, 4},
      {0.5, 0},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {0.49999999999999994, 0},
      {32767.4, 32767},
      {32767.5, std::nullopt},
      {-32768.5, -32768},
      {-32768.6, std::nullopt},
      {40000, std::nullopt},
      {kNaN, std::nullopt},
      {kInf, std::nullopt},
      {-kInf, std::nullopt},
  };
  for (const auto& [value, choice] : cases) {
    EXPECT_EQ(RoundToChoice(value), choice) << value;
  }
}

}  // namespace
}  // namespace ohmpair
