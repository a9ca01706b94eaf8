// The plain text form and the digit masks: signs, rounding, commas, overflow, many masks.
#include "display/number_text.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "display/result_line.h"

namespace ohmpair {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct FreeCase {
  double value;
  const char* text;
};

void ExpectFreeTexts(std::span<const FreeCase> cases) {
  for (const FreeCase& c : cases) {
    EXPECT_EQ(FreeNumberText(c.value), c.text) << "value " << c.value;
  }
}

TEST(FreeNumberText, WritesSignDigitsAndTrailingBlank) {
  const FreeCase cases[] = {
      {37, " 37 "},
      {-0.5, "-.5 "},
      {0, " 0 "},
      {-0.0, " 0 "},
      {4700, " 4700 "},
      {1234.5, " 1234.5 "},
      {-2, "-2 "},
      {0.1, " .1 "},
      {46.4, " 46.4 "},
      {2.0005, " 2.0005 "},  // 16 digits: 2.000500000000000
      {1.0 / 3, " .3333333333333333 "},
      {2.0 / 3, " .6666666666666666 "},
      {0.1 + 0.2, " .3 "},  // .30000000000000004 at 17 digits
      {123456.789, " 123456.789 "},
      {99.9995, " 99.9995 "},
      // Whole numbers below 10^16 keep every digit.
      {9999999999999998, " 9999999999999998 "},
      {-1234567890123456, "-1234567890123456 "},
      // Exponent form for whole numbers from 10^16 and non-whole below 0.1.
      {1e16, " 1E+016 "},
      {1e22, " 1E+022 "},
      {123456789012345678.0, " 1.234567890123457E+017 "},
      {0.05, " 5E-002 "},
      {-0.0001, "-1E-004 "},
      {0.0123, " 1.23E-002 "},
      {1.0 / 30, " 3.333333333333333E-002 "},
      {std::numeric_limits<double>::max(), " 1.797693134862316E+308 "},
      {std::numeric_limits<double>::denorm_min(), " 4.940656458412465E-324 "},
      // Not numbers at all still give a defined text.
      {kNaN, " NaN "},
      {kInf, " Inf "},
      {-kInf, "-Inf "},
  };
  ExpectFreeTexts(cases);
}

TEST(FreeNumberText, RoundsExactHalvesToEven) {
  const FreeCase cases[] = {
      {1 + std::ldexp(1, -16), " 1.000015258789062 "},      // ...0625: keeps the even 2
      {1 + 3 * std::ldexp(1, -16), " 1.000045776367188 "},  // ...1875: odd 7 goes up
      // The same below 2^-20, where other code produces the digits.
      {std::ldexp(1, -23), " 1.192092895507812E-007 "},      // ...8125
      {3 * std::ldexp(1, -23), " 3.576278686523438E-007 "},  // ...4375
      {std::ldexp(1, -24), " 5.960464477539062E-008 "},      // ...0625
  };
  ExpectFreeTexts(cases);
}

// Significant digits without trailing zeros, and the point position p in
// value = 0.digits x 10^p, from either the plain text form or from
// to_chars' d.ddde+xx.
std::pair<std::string, int> Significant(std::string_view text) {
  std::string digits;
  int before = -1;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'E' && text[i] != 'e'; ++i) {
    if (text[i] == '.') {
      before = static_cast<int>(digits.size());
    } else {
      digits.push_back(text[i]);
    }
  }
  int point = before < 0 ? static_cast<int>(digits.size()) : before;
  if (i < text.size()) {
    int exponent = 0;
    const std::size_t start = i + 1 + (text[i + 1] == '+' ? 1 : 0);
    std::from_chars(text.data() + start, text.data() + text.size(), exponent);
    point += exponent;
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return {digits, point};
}

// Compares the digits against to_chars, which rounds the exact binary value
// to 16 significant digits, halves to even, over every binary magnitude the
// plain form and its neighbours can meet.
TEST(FreeNumberText, DigitsMatchCorrectRoundingAcrossMagnitudes) {
  std::mt19937_64 random(20240611);
  std::uniform_int_distribution<uint64_t> mantissa(uint64_t{1} << 52, (uint64_t{1} << 53) - 1);
  for (int binaryExponent = -40; binaryExponent <= 70; ++binaryExponent) {
    for (int n = 0; n < 2000; ++n) {
      // Some mantissas with few bits set, so exact halves and whole numbers
      // turn up, the rest at random.
      uint64_t m = mantissa(random);
      if (n % 4 == 0) m &= ~((uint64_t{1} << (n % 52)) - 1);
      const double value = std::ldexp(static_cast<double>(m), binaryExponent - 52);
      const std::string text = FreeNumberText(value);
      ASSERT_GE(text.size(), 3U);
      ASSERT_EQ(text.front(), ' ');
      ASSERT_EQ(text.back(), ' ');
      std::array<char, 40> buffer{};
      const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                     std::chars_format::scientific, 15)
                           .ptr;
      const auto expected = Significant(std::string_view(buffer.data(), end));
      const std::string_view number(text.data() + 1, text.size() - 2);
      ASSERT_EQ(Significant(number), expected) << text << " for " << buffer.data();
      const bool exponentForm = value >= 1e16 || value < 0.1;
      ASSERT_EQ(number.find('E') != std::string_view::npos, exponentForm) << text;
      ASSERT_NE(number.substr(0, 2), "0.") << text;
    }
  }
  // The doubles on either side of each power of ten.
  for (int exponent = -9; exponent <= 17; ++exponent) {
    const double power = std::pow(10.0, exponent);
    for (const double value : {std::nextafter(power, 0.0), power, std::nextafter(power, 1e300)}) {
      std::array<char, 40> buffer{};
      const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                     std::chars_format::scientific, 15)
                           .ptr;
      const std::string text = FreeNumberText(value);
      EXPECT_EQ(Significant(std::string_view(text).substr(1, text.size() - 2)),
                Significant(std::string_view(buffer.data(), end)))
          << text << " for " << buffer.data();
    }
  }
}

struct MaskCase {
  const char* mask;
  double value;
  const char* text;
};

void ExpectMaskTexts(std::span<const MaskCase> cases) {
  for (const MaskCase& c : cases) {
    EXPECT_EQ(FormatWithMask(c.mask, {c.value}), c.text) << c.mask << " with " << c.value;
  }
}

TEST(FormatWithMask, RendersTheFieldKindsOfTheProgram) {
  const MaskCase cases[] = {
      {"########,.", 0, "         0"},
      {"########,.", 0.4, "         0"},
      {"########,.", 0.5, "         1"},
      {"########,.", 999.5, "     1,000"},
      {"########,.", 1234.4, "     1,234"},
      {"########,.", 1234.5, "     1,235"},
      {"########,.", 2000000, " 2,000,000"},
      {"########,.", -1234567, "-1,234,567"},
      {"########,.", 12345678, "  12345678"},
      {"########,.", -123456789, "-123456789"},
      {"########,.", 1234567890, "%1234567890 "},
      {"########,.", 99, "        99"},
      {"###.#,.", 97.6, "   97.6"},
      {"###.#,.", 4.7, "    4.7"},
      {"###.#,.", 100, "  100.0"},
      {"###.#,.", 0, "    0.0"},
      {"-######", 5, "      5"},
      {"-######", -5, "     -5"},
      {"-######", -123456, "-123456"},
      {"-######", 1234567, "%1234567 "},
      {"-##.###", 20.0 / 7, "  2.857"},
      {"-##.###", -2, " -2.000"},
      {"-##.###", -12.3456, "-12.346"},
      {"-##.###", 99.9995, "%99.9995 "},  // rounds to 100.000: no room
      {"#", 3, "3"},
      {"#", 0, "0"},
      {"#", 10, "%10 "},
  };
  ExpectMaskTexts(cases);
}

TEST(FormatWithMask, RoundsTheSixteenDigitTextHalvesAwayFromZero) {
  const MaskCase cases[] = {
      {"-##.###", 2.0005, "  2.001"},  // the double is just below 2.0005
      {"-##.###", 2.0004, "  2.000"},
      {"-######", -2.5, "     -3"},
      {"-######", 2.5, "      3"},
      {"####.#", 999.96, "1000.0"},   // the carry adds a digit
      {"###.#", 999.96, "%999.96 "},  // ... for which there is no room
      {"-##.###", 0.5, "  0.500"},
      {"-##.###", 0.0005, "  0.001"},
      {"-##.###", 0.00049, "  0.000"},
      // The sign belongs to the number, not to its rounded digits.
      {"-##.###", -0.0001, " -0.000"},
      {"-######", -0.4, "     -0"},
      {"-##.###", -0.0, "  0.000"},
      // Below 10^-36 the number counts as zero, its sign too.
      {"-##.###", -2e-36, " -0.000"},
      {"-##.###", -1e-37, "  0.000"},
      // An exponent form is expanded to plain digits.
      {"#######################", 1e22, "10000000000000000000000"},
      {"#######################,.", 123456789012345678.0, "  123,456,789,012,345,700"},
      {"#.#####", 0.0123, "0.01230"},
  };
  ExpectMaskTexts(cases);
}

TEST(FormatWithMask, GroupsOnlyWhenTheCommasFit) {
  const MaskCase cases[] = {
      {"########,.", 1234567, " 1,234,567"},  // 7 + 7/3 = 9 positions
      {"########,.", 123456789, " 123456789"},
      {"####,", 1234, "1,234"},  // 4 + 1 = 5 positions
      {"###,", 1234, "1234"},
      {"#,###", 1234, "1,234"},         // any comma before the point groups
      {"#######", 1234567, "1234567"},  // no comma in the field: no grouping
  };
  ExpectMaskTexts(cases);
}

TEST(FormatWithMask, FillsTheFieldsOfALineLeftToRight) {
  EXPECT_EQ(FormatWithMask(WholeOhmsLineMask, {390, 120, 510, -10, -2}),
            "       390        120        510     -10   -2.000");
  EXPECT_EQ(FormatWithMask(TenthOhmsLineMask, {953, 46.4, 999.4, 0.6, 0.06}),
            "       953       46.4        999       1    0.060");
  EXPECT_EQ(FormatWithMask("Page # of #", {1, 3}), "Page 1 of 3");
  // An overflow pushes the rest of the line to the right.
  EXPECT_EQ(FormatWithMask("Page # of #", {10, 3}), "Page %10  of 3");
  EXPECT_EQ(FormatWithMask("Page 1 of #", {7}), "Page 1 of 7");
  // Fields after an overflow still fill their width, at their new place.
  EXPECT_EQ(FormatWithMask("# ###|", {10, 5}), "%10    5|");
  EXPECT_EQ(FormatWithMask("######## ###", {kNaN, 7}), "%NaN    7");
  EXPECT_EQ(FormatWithMask("(#) [#]!", {1, 2}), "(1) [2]!");
}

TEST(FormatWithMask, KeepsToTheMaskWhenNumbersAndFieldsDisagree) {
  EXPECT_EQ(FormatWithMask("no fields", {1, 2}), "no fields");
  EXPECT_EQ(FormatWithMask("no fields", {}), "no fields");
  EXPECT_EQ(FormatWithMask("# and #", {1, 2, 3}), "1 and 2");
  EXPECT_EQ(FormatWithMask("Page # of #", {2}), "Page 2 of ");
  EXPECT_EQ(FormatWithMask("Page # of #", {}), "Page ");
  EXPECT_EQ(FormatWithMask("", {5}), "");
  // Odd runs of field characters still make one field each.
  EXPECT_EQ(FormatWithMask("##-##", {42}), "   42");  // the inner "-" only widens
  EXPECT_EQ(FormatWithMask("a-b", {0}), "a0b");
  EXPECT_EQ(FormatWithMask("a-b", {5}), "a%5 b");       // a sign column alone holds no digit
  EXPECT_EQ(FormatWithMask("#.#.#", {1.25}), " 1.25");  // a second point only widens
  EXPECT_EQ(FormatWithMask(".##", {0.25}), "%.25 ");    // no room for the integer 0
}

TEST(FormatWithMask, GivesNonNumbersTheOverflowForm) {
  EXPECT_EQ(FormatWithMask("-##.### |", {kNaN}), "%NaN  |");
  EXPECT_EQ(FormatWithMask("-##.###", {kInf}), "%Inf ");
  EXPECT_EQ(FormatWithMask("-##.###", {-kInf}), "%-Inf ");
}

// More masks in turn than are kept parsed: each line must still follow its
// own mask.
TEST(FormatWithMask, KeepsMasksApartWhenManyAreInUse) {
  const std::pair<const char*, const char*> cases[] = {
      {"#", "7"},         {"##", " 7"},       {"#.#", "7.0"}, {"-##", "  7"},
      {"[###]", "[  7]"}, {"##,##", "    7"}, {"x#", "x7"},
  };
  for (int round = 0; round < 3; ++round) {
    for (const auto& [mask, text] : cases) {
      EXPECT_EQ(FormatWithMask(mask, {7}), text) << mask << " in round " << round;
    }
  }
}

TEST(AppendWithMask, AppendsToWhatIsThere) {
  std::string line = "> ";
  const std::array<double, 2> numbers = {12, 3.25};
  AppendWithMask(line, "## #.#", numbers);
  AppendWithMask(line, "|#", std::span(numbers).subspan(1));
  EXPECT_EQ(line, "> 12 3.3|3");
}

// Arbitrary masks and numbers: nothing may crash, and a line without an
// overflow is exactly as long as its mask once every field has a number.
TEST(FormatWithMask, SurvivesArbitraryMasksAndNumbers) {
  std::mt19937_64 random(7);
  const std::string_view alphabet = "#,.-#,.- aX%";
  const std::array<double, 12> oddValues = {0,       -0.0,   kNaN, kInf,   -kInf, 1e308,
                                            -1e-300, 5e-324, 0.5,  -999.5, 1e16,  123.456};
  for (int n = 0; n < 20000; ++n) {
    std::string mask(random() % 30, ' ');
    for (char& c : mask) c = alphabet[random() % alphabet.size()];
    std::vector<double> numbers(random() % 8);
    for (double& x : numbers) {
      x = (random() % 3 == 0) ? oddValues[random() % oddValues.size()]
                              : std::ldexp(static_cast<double>(random() % 2000000) - 1e6,
                                           static_cast<int>(random() % 80) - 40);
    }
    const std::string text = FormatWithMask(mask, numbers);
    std::size_t fields = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
      const bool field = std::string_view("#,.-").find(mask[i]) != std::string_view::npos;
      const bool previous =
          i > 0 && std::string_view("#,.-").find(mask[i - 1]) != std::string_view::npos;
      if (field && !previous) ++fields;
    }
    if (numbers.size() >= fields && mask.find('%') == std::string::npos &&
        text.find('%') == std::string::npos) {
      ASSERT_EQ(text.size(), mask.size()) << '"' << mask << '"';
    }
  }
  // A field wider than any number still works, places and all.
  const std::string wide = std::string(400, '#') + "." + std::string(400, '#');
  const std::string text = FormatWithMask(wide, {-std::numeric_limits<double>::max()});
  EXPECT_EQ(text.size(), wide.size());
  EXPECT_EQ(text.substr(400 - 310, 3), "-17");
  EXPECT_EQ(text.substr(400), "." + std::string(400, '0'));
}

}  // namespace
}  // namespace ohmpair
