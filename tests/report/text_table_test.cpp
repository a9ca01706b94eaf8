// Numbers for people at six figures, and tables aligned without trailing blanks.
#include "report/text_table.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace ohmpair {
namespace {

// Pins the exact text of numbers and tables meant for people, comparing whole strings so that a
// changed digit, sign or blank shows.
TEST(PeopleNumber, SixFiguresWithoutExponentOrTrailingZeros) {
  struct Case {
    double value;
    const char* text;
  };
  // The six figures limit only the fraction: 1234567.8 keeps its whole part as 1234568, while
  // 99.999996 rounds to 100.000 and drops its zeros.
  const std::vector<Case> cases = {
      {0.0, "0"},
      {-0.0, "0"},
      {4700.0, "4700"},
      {3197.2789115646, "3197.28"},
      {0.25, "0.25"},
      {-0.0176471234, "-0.0176471"},
      {40000000.0, "40000000"},
      {1234567.8, "1234568"},
      {1e-7, "0.0000001"},
      {1e-12, "0"},
      {-1e-12, "0"},
      {99.999996, "100"},
      {std::numeric_limits<double>::infinity(), "inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(PeopleNumber(c.value), c.text) << c.value;
  EXPECT_EQ(PlainNumber(2e6), "2000000");
  EXPECT_EQ(PlainNumber(4700.25), "4700.25");
}

TEST(AppendTable, FirstColumnLeftOthersRightNoTrailingBlanks) {
  std::string out;
  // The longest first cell has 18 characters, so after a gap of two the five-wide total column
  // ends at 25. The empty cells after 1M must add no padding.
  AppendTable(out, {{"network", "total", "error"},
                    {"4k7", "4700", "0"},
                    {"27k + (2k4 || 1k6)", "27960", "-0.25"},
                    {"1M", "", ""}});
  EXPECT_EQ(out,
            "network             total  error\n"
            "4k7                  4700      0\n"
            "27k + (2k4 || 1k6)  27960  -0.25\n"
            "1M\n");
}

}  // namespace
}  // namespace ohmpair
