// Reading resistances: every notation to the same double, any digits, what is refused.
#include "values/resistance_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace ohmpair {
namespace {

// Checks how resistance text becomes a double or a named refusal. Accepted texts go through Read,
// which expects no problem and hands back the value for an exact comparison; refused texts call
// ReadResistance directly and look only at the problem. The accepted side covers the notations
// first, then extreme digit counts and exponents, where the result must be correctly rounded, zero
// or infinity.
double Read(const std::string& text) {
  const ResistanceReading r = ReadResistance(text);
  // EXPECT records a failure and goes on, so the caller's comparison still runs; ASSERT would not
  // compile in a function that returns a value. The cut to 60 characters keeps a million-digit
  // input out of the failure message.
  EXPECT_EQ(r.Problem, ResistanceProblem::None) << text.substr(0, 60);
  return r.Value;
}

TEST(ResistanceText, ReadsEveryNotationAsTheSameNearestDouble) {
  struct Case {
    const char* text;
    double value;
  };
  // Each form must land bit for bit on the double of the decimal literal,
  // so "1.23456k", "1.23456e3" and "1234.56" are one target.
  const std::vector<Case> cases = {
      {"4700", 4700.0},
      {"4700.5", 4700.5},
      {"+1000", 1000.0},
      {"99", 99.0},
      {"2000000", 2000000.0},
      {"0000150.50", 150.5},
      {"4k7", 4700.0},
      {"4K7", 4700.0},
      {"4.7k", 4700.0},
      {"4.7K", 4700.0},
      {"2M", 2000000.0},
      {"1M5", 1500000.0},
      {"1.5M", 1500000.0},
      {"470R", 470.0},
      {"470r", 470.0},
      {"100R5", 100.5},
      {"k1", 100.0},
      {"4.k", 4000.0},
      {"1k23456", 1234.56},
      {"1.23456k", 1234.56},
      {"0.1234567k", 123.4567},
      {"4k7ohm", 4700.0},
      {"4k7 ohms", 4700.0},
      {"4700OHM", 4700.0},
      {"4.7k\xCE\xA9", 4700.0},
      {"470\xE2\x84\xA6", 470.0},
      {"10k \xCE\xA9", 10000.0},
      {"1e3", 1000.0},
      {"4.7e3", 4700.0},
      {"4.7E3", 4700.0},
      {"4.7E+3", 4700.0},
      {"47e-1", 4.7},
      {"1e-1", 0.1},
      {".47e4", 4700.0},
      {"4.e3", 4000.0},
      {"4.7D3", 4700.0},
      {"1.23456e3", 1234.56},
      {"123456e-2", 1234.56},
      {"0.000123456e7", 1234.56},
      {"4.7e3ohm", 4700.0},
      {"4.7e3 \xCE\xA9", 4700.0},
      {"-4.7e3", -4700.0},
      {"4k7\tohm", 4700.0},
      {"470\t \t\xCE\xA9", 470.0},
      {"4700 \tohms", 4700.0},
      {"0", 0.0},
      {".5", 0.5},
      {"2M2", 2200000.0},
      {"1G", 1e9},
      {"2G2", 2.2e9},
      {"1.5G", 1.5e9},
      {"2.2G", 2.2e9},
      {"4G7", 4.7e9},
      {"G47", 4.7e8},
      {"1.23456789G", 1234567890.0},
      {"2G2ohm", 2.2e9},
      {"1G \xCE\xA9", 1e9},
  };
  // No tolerance is allowed here. A letter in the middle acts as the decimal point and scales:
  // "4k7" is 4.7 times 1000, and "k1" is 0.1 times 1000, so 100. Scaling an already rounded
  // 1.23456 by 1000 could miss 1234.56 by a bit, so the power of ten has to be part of the one
  // conversion.
  for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.value) << c.text;
}

TEST(ResistanceText, ReadsAnyNumberOfDigitsExactly) {
  const std::string zeros(1000000, '0');
  // The digit counts must not wrap or be cut: a million zeros after the
  // point leave 4700 as it is, and a million before 4700 make it tiny.
  EXPECT_EQ(Read("4700." + zeros), 4700.0);
  // The last digit stands 1000000 places after the point, so this is 4700e-1000000, far below the
  // smallest double, and reads as zero without a problem.
  EXPECT_EQ(Read("0." + std::string(999996, '0') + "4700"), 0.0);
  EXPECT_EQ(Read(zeros + "4k7"), 4700.0);
  // Digit count and exponent must be combined before either is limited: 47 followed by 1000000
  // zeros, times 10^-999998, is 47 * 10^2 = 4700.
  EXPECT_EQ(Read("47" + zeros + "e-999998"), 4700.0);
  // The same from the other side: the 7 is at decimal place 1000002, so the value is 47 *
  // 10^(1000004 - 1000002) = 4700.
  EXPECT_EQ(Read("0." + zeros + "47e1000004"), 4700.0);
  // Overflow is no refusal at this level: the problem stays None and the value is infinity, which
  // leaves any range check to the caller.
  EXPECT_EQ(Read("4700" + zeros), HUGE_VAL);
  // Long significant digits: the same double as the C library reads, and
  // a digit far behind a halfway point still rounds it up (2^53 + 1 lies
  // halfway between two doubles).
  const std::string thirds = "1234." + std::string(3000, '3');
  EXPECT_EQ(Read(thirds), std::strtod(thirds.c_str(), nullptr));
  // An exact tie goes to the even neighbour, here down to ...992. Zeros after the point change
  // nothing, but a 1 after 2000 of them puts the value above the tie, so it must round up to
  // ...994. A reader that dropped the late digits would return ...992 for both.
  EXPECT_EQ(Read("9007199254740993"), 9007199254740992.0);
  EXPECT_EQ(Read("9007199254740993." + std::string(2000, '0')), 9007199254740992.0);
  EXPECT_EQ(Read("9007199254740993." + std::string(2000, '0') + "1"), 9007199254740994.0);
  // The same value written as an integer: the exponent -2001 moves the 2000 zeros and the final 1
  // behind the point, so the late digit must still count.
  EXPECT_EQ(Read("9007199254740993" + std::string(2000, '0') + "1e-2001"), 9007199254740994.0);
  // Exponents beyond any double saturate instead of wrapping.
  EXPECT_EQ(Read("1e99999999999999999999999"), HUGE_VAL);
  EXPECT_EQ(Read("1e-99999999999999999999999"), 0.0);
  // A zero mantissa stays zero whatever the exponent; saturating the exponent first and
  // multiplying would give infinity or NaN.
  EXPECT_EQ(Read("0e99999999999999999999999"), 0.0);
  // The largest double is about 1.8e308, so 1e308 still fits and 1e309 is the first power of ten
  // to overflow.
  EXPECT_EQ(Read("1e308"), 1e308);
  EXPECT_EQ(Read("1e309"), HUGE_VAL);
  // 10^400 alone would be infinity, so the exponent has to be applied before the conversion to
  // double for the result to be 1.
  EXPECT_EQ(Read("1" + std::string(400, '0') + "e-400"), 1.0);
}

TEST(ResistanceText, RefusesWhatIsNoResistanceAndTellsMilliApart) {
  struct Case {
    // A std::string and not a const char*, because one case holds a NUL: as a C string, "47\0"
    // would end after the 7 and read as a plain 47.
    std::string text;
    ResistanceProblem problem;
  };
  // Near misses of accepted forms: blanks may stand only before the ohm sign or word, a scale
  // letter and an exponent exclude each other, and giga is upper case only. A lower-case m gets
  // its own problem instead of being taken as mega, which would be wrong by a factor of 10^9.
  const std::vector<Case> cases = {
      {"", ResistanceProblem::Malformed},
      {"abc", ResistanceProblem::Malformed},
      {"2,000", ResistanceProblem::Malformed},
      {".", ResistanceProblem::Malformed},
      {"+", ResistanceProblem::Malformed},
      {"k", ResistanceProblem::Malformed},
      {"4k7k", ResistanceProblem::Malformed},
      {"4.7k7", ResistanceProblem::Malformed},
      {"4k7.5", ResistanceProblem::Malformed},
      {"1.2.3", ResistanceProblem::Malformed},
      {" 100", ResistanceProblem::Malformed},
      {"100 ", ResistanceProblem::Malformed},
      {"4T7", ResistanceProblem::Malformed},
      {"1g", ResistanceProblem::Malformed},
      {"2g2", ResistanceProblem::Malformed},
      {"1G2G", ResistanceProblem::Malformed},
      {"1e3G", ResistanceProblem::Malformed},
      {"0x100", ResistanceProblem::Malformed},
      {"nan", ResistanceProblem::Malformed},
      {"inf", ResistanceProblem::Malformed},
      {"ohm", ResistanceProblem::Malformed},
      {"100ohmz", ResistanceProblem::Malformed},
      {"100 Ohm s", ResistanceProblem::Malformed},
      {"e3", ResistanceProblem::Malformed},
      {".e3", ResistanceProblem::Malformed},
      {"1e", ResistanceProblem::Malformed},
      {"1e+", ResistanceProblem::Malformed},
      {"1e3k", ResistanceProblem::Malformed},
      {"4k7e3", ResistanceProblem::Malformed},
      {"1e3.5", ResistanceProblem::Malformed},
      {"1 e3", ResistanceProblem::Malformed},
      {"1e 3", ResistanceProblem::Malformed},
      {"4.7\tk", ResistanceProblem::Malformed},
      {"4.7 k", ResistanceProblem::Malformed},
      {"1e3\n", ResistanceProblem::Malformed},
      {std::string("47\0", 3), ResistanceProblem::Malformed},
      {"4m7", ResistanceProblem::Milli},
      {"4.7m", ResistanceProblem::Milli},
      {"470mohm", ResistanceProblem::Milli},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadResistance(c.text).Problem, c.problem) << c.text;
}

}  // namespace
}  // namespace ohmpair
