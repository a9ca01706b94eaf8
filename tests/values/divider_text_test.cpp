// Reading divider ratios, voltages and tolerances, and numbers checked as their text.
#include "values/divider_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <span>
#include <string>

namespace ohmpair {
namespace {

// An input that must be read, with the exact double expected from it.
struct Good {
  const char* text;
  double value;
};
// An input that must be refused, with the whole message expected. The pointers own nothing, so a
// message built at run time needs a named string that outlives the table.
struct Bad {
  const char* text;
  const char* error;
};

// Runs one parser over both tables. The parser comes as a plain function pointer, so a lambda
// passed here must capture nothing.
void ExpectReadings(Parsed<double> (*parse)(std::string_view), std::span<const Good> good,
                    std::span<const Bad> bad) {
  for (const Good& g : good) {
    const Parsed<double> read = parse(g.text);
    EXPECT_TRUE(read.Ok()) << g.text << ": " << read.Error;
    // The comparison is exact, with no tolerance for rounding: "1/3" has to give the same double
    // as 1.0 / 3.0.
    EXPECT_EQ(read.Value, g.value) << g.text;
  }
  // Only the message is compared; what Value holds after a refusal is not checked here.
  for (const Bad& b : bad) EXPECT_EQ(parse(b.text).Error, b.error) << b.text;
}

TEST(DividerText, RatiosAsDecimalsOrFractions) {
  // Blanks may surround the number and the slash, and a plus sign or an exponent is accepted.
  // 0.999999 lies just inside the upper end.
  const Good good[] = {
      {"0.25", 0.25}, {" 1/3 ", 1.0 / 3.0}, {"0.8/3.3", 0.8 / 3.3}, {"2.5e-1", 0.25},
      {"+0.5", 0.5},  {"1 / 4", 0.25},      {"0.999999", 0.999999},
  };
  const char* const notRatio =
      " is not a ratio (write a decimal such as 0.25 or a fraction such as 1/3)";
  // These strings are named because the table below keeps only their c_str() pointers, which would
  // dangle if the strings were temporaries.
  const std::string abc = std::string("'abc'") + notRatio;
  const std::string half = std::string("'1/'") + notRatio;
  const std::string inf = std::string("'inf'") + notRatio;
  const std::string x = std::string("'0.5x'") + notRatio;
  // Both ends are excluded, so 0 and 1 fail as well as 1.5 and -0.2. A fraction is judged by its
  // quotient: 3/2 is refused as 1.5 would be. "inf" counts as badly written, not as a number out
  // of range.
  const Bad bad[] = {
      {"0", "ratio '0' must lie between 0 and 1 (the output over the input)"},
      {"1", "ratio '1' must lie between 0 and 1 (the output over the input)"},
      {"1.5", "ratio '1.5' must lie between 0 and 1 (the output over the input)"},
      {"-0.2", "ratio '-0.2' must lie between 0 and 1 (the output over the input)"},
      {"3/2", "ratio '3/2' must lie between 0 and 1 (the output over the input)"},
      {"-1/3", "ratio '-1/3' must lie between 0 and 1 (the output over the input)"},
      {"1/0", "ratio '1/0' divides by zero"},
      {"abc", abc.c_str()},
      {"1/", half.c_str()},
      {"inf", inf.c_str()},
      {"0.5x", x.c_str()},
  };
  ExpectReadings(ParseRatio, good, bad);
  // For these three only the refusal matters, not its wording: no text, a second slash, and a word
  // that is not a number.
  EXPECT_FALSE(ParseRatio("").Ok());
  EXPECT_FALSE(ParseRatio("1/2/3").Ok());
  EXPECT_FALSE(ParseRatio("nan").Ok());
}

TEST(DividerText, GainsAndResistorRatiosAboveTheirFloor) {
  // 47/4.7 is expected as the same division in C++, so any rounding in the quotient agrees. 1.0001
  // sits just above the floor of 1, which is itself refused.
  const Good gains[] = {{"10", 10}, {" 47/4.7 ", 47 / 4.7}, {"1.0001", 1.0001}, {"1e6", 1e6}};
  const std::string notGain =
      "'x10' is not a gain (write a decimal such as 10 or a fraction such as 47/4.7)";
  // 1e300/1e-300 has two readable halves but its quotient overflows to infinity, hence "finite" in
  // the message.
  const Bad badGains[] = {
      {"1", "gain '1' must be finite and above 1 (G = 1 + R1/R2)"},
      {"0.5", "gain '0.5' must be finite and above 1 (G = 1 + R1/R2)"},
      {"1e300/1e-300", "gain '1e300/1e-300' must be finite and above 1 (G = 1 + R1/R2)"},
      {"10/0", "gain '10/0' divides by zero"},
      {"x10", notGain.c_str()},
  };
  // The flag picks the formula and with it the floor: false is G = 1 + R1/R2, which must exceed 1.
  // The lambda fixes the flag so that ParseGain fits the one-argument pointer.
  ExpectReadings([](std::string_view t) { return ParseGain(t, false); }, gains, badGains);
  // With the flag true the gain is R1/R2 and the floor drops to 0, so the 0.5 refused above is now
  // good.
  EXPECT_EQ(ParseGain("0.5", true).Value, 0.5);
  EXPECT_EQ(ParseGain("0", true).Error, "gain '0' must be finite and above 0 (G = R1/R2)");
  EXPECT_EQ(ParseGain("-2", true).Error, "gain '-2' must be finite and above 0 (G = R1/R2)");
  // A resistor ratio has no upper limit of 1, unlike ParseRatio: 2.2 is good. It shares the floor
  // of 0 with the R1/R2 gain but has its own wording.
  EXPECT_EQ(ParseResistorRatio("1/3").Value, 1.0 / 3.0);
  EXPECT_EQ(ParseResistorRatio("2.2").Value, 2.2);
  EXPECT_EQ(ParseResistorRatio("0").Error, "ratio '0' must be finite and above 0 (R1/R2)");
  EXPECT_EQ(ParseResistorRatio("").Error,
            "'' is not a ratio (write a decimal such as 10 or a fraction such as 47/4.7)");
}

TEST(DividerText, VoltagesInVoltsOrMillivolts) {
  // V may be a unit in either case or stand for the decimal point, as in 1V25 = 1.25. A millivolt
  // reading is scaled by a thousandth and must still equal the decimal literal exactly, so 1.2e3mV
  // is 1.2.
  const Good good[] = {
      {"3.3", 3.3},    {"3.3V", 3.3},     {"3.3 v", 3.3},   {"800mV", 0.8},
      {"800 mv", 0.8}, {"3.3mV", 0.0033}, {"1.2e3mV", 1.2}, {"12", 12},
      {"3V3", 3.3},    {"0V8", 0.8},      {"1V25", 1.25},   {"12V", 12},
      {"3v3", 3.3},    {" 2V5 ", 2.5},    {"+5V0", 5},      {"0V6", 0.6},
  };
  // The m of mV must be small, so 3.3MV is refused. V as a decimal point needs digits on both
  // sides and allows no further unit, point, exponent or inner blank. Well-written values that are
  // zero or negative, such as 0V0 and -3V3, get the range message instead.
  const Bad bad[] = {
      {"3.3MV", "'3.3MV' is not a voltage (write it like 3.3, 3.3V or 800mV)"},
      {"V", "'V' is not a voltage (write it like 3.3, 3.3V or 800mV)"},
      {"mV", "'mV' is not a voltage (write it like 3.3, 3.3V or 800mV)"},
      {"3.3VV", "'3.3VV' is not a voltage (write it like 3.3, 3.3V or 800mV)"},
      {"3V3V", "'3V3V' is not a voltage (write it like 3.3, 3.3V or 800mV)"},
      {"3V3mV", "'3V3mV' is not a voltage (write it like 3.3, 3.3V or 800mV)"},
      {"V8", "'V8' is not a voltage (write it like 3.3, 3.3V or 800mV)"},
      {"0m8", "'0m8' is not a voltage (write it like 3.3, 3.3V or 800mV)"},
      {"3V3.0", "'3V3.0' is not a voltage (write it like 3.3, 3.3V or 800mV)"},
      {"1V2e3", "'1V2e3' is not a voltage (write it like 3.3, 3.3V or 800mV)"},
      {"3 V3", "'3 V3' is not a voltage (write it like 3.3, 3.3V or 800mV)"},
      {"0V0", "voltage '0V0' must be above 0"},
      {"-3V3", "voltage '-3V3' must be above 0"},
      {"", "'' is not a voltage (write it like 3.3, 3.3V or 800mV)"},
      {"0", "voltage '0' must be above 0"},
      {"-1V", "voltage '-1V' must be above 0"},
  };
  ExpectReadings(ParseVoltage, good, bad);
}

TEST(DividerText, TolerancesInPercent) {
  // Percentages come back as fractions: 0.5% is 0.005. Zero is allowed while 100 is not, so the
  // range is half open.
  const Good good[] = {{"1", 0.01}, {"0.5%", 0.005}, {"5 %", 0.05}, {"0", 0.0}, {"20", 0.2}};
  const Bad bad[] = {
      {"100", "tolerance '100' must be at least 0 and below 100 percent"},
      {"-1", "tolerance '-1' must be at least 0 and below 100 percent"},
      {"x%", "'x%' is not a tolerance (write a percentage such as 1, 0.5 or 5%)"},
  };
  ExpectReadings(ParseTolerancePercent, good, bad);
}

// A program's number is refused in the words its shortest text would be,
// NaN and the infinities as "nan" and "inf" are, and a good one comes to
// the same double.
TEST(DividerText, NumbersCheckedAsTheirShortestText) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The list straddles the limits of both checks: nextafter gives the last double below 1, 5e-324
  // is the smallest above 0, and 99.999 and 100.0 lie on either side of the tolerance limit.
  const double numbers[] = {0.25,   1.0 / 3.0, 0.0,  -0.0, 1.0,    std::nextafter(1.0, 0.0),
                            5e-324, -0.5,      1.5,  20.0, 99.999, 100.0,
                            0.5,    nan,       -nan, inf,  -inf,   1e300};
  for (const double number : numbers) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string has to end at the pointer it returns.
    const std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, number).ptr);
    SCOPED_TRACE(text);
    const Parsed<double> ratio = CheckRatio(number, text);
    const Parsed<double> ratioRead = ParseRatio(text);
    EXPECT_EQ(ratio.Error, ratioRead.Error);
    // NaN never equals itself, so this also requires that a refused NaN does not come back in
    // Value.
    EXPECT_EQ(ratio.Value, ratioRead.Value);
    const Parsed<double> tolerance = CheckTolerancePercent(number, text);
    const Parsed<double> toleranceRead = ParseTolerancePercent(text);
    EXPECT_EQ(tolerance.Error, toleranceRead.Error);
    EXPECT_EQ(tolerance.Value, toleranceRead.Value);
  }
  // The loop only shows that the two routes agree with each other; these pin the actual words.
  EXPECT_EQ(CheckRatio(nan, "nan").Error,
            "'nan' is not a ratio (write a decimal such as 0.25 or a fraction such as 1/3)");
  EXPECT_EQ(CheckTolerancePercent(-inf, "-inf").Error,
            "'-inf' is not a tolerance (write a percentage such as 1, 0.5 or 5%)");
  // A fraction that overflows is out of range, not badly written.
  EXPECT_EQ(ParseRatio("1e300/1e-300").Error,
            "ratio '1e300/1e-300' must lie between 0 and 1 (the output over the input)");
}

}  // namespace
}  // namespace ohmpair
