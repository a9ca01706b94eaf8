// The prepared line masks against the mask text itself, on the rounding edges too.
#include "display/prepared_mask.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "display/number_text.h"
#include "display/result_line.h"

namespace ohmpair {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The result lines go through a prepared mask with shortcuts per field; it
// must write what the mask text itself gives, on the rounding edges too.
TEST(PreparedMask, FillsTheLineMasksExactlyAsTheMaskText) {
  const std::vector<std::array<double, 5>> lines = {
      {390, 120, 510, -10, -2},
      {953, 46.4, 999.4, 0.6000000000000014, 0.06000000000000014},
      {999.5, 99.95, 999.4999999999999, 0.5, -0.5},
      {1234567.5, 0.953, 2000000, -0.4, -0.0004},
      {12345678, 5.36, 123456789, 999999.5, 99.9995},  // overflow moves the rest
      {4700, 0, 4700, 0, 2.0005},
      {0.05, 1e-7, 1e300, -1234567, -12.3456},
      {kNaN, kInf, -kInf, 1e16, -99.99949999999999},
  };
  for (const std::string_view mask : {WholeOhmsLineMask, TenthOhmsLineMask}) {
    const PreparedMask prepared(mask);
    for (const auto& numbers : lines) {
      std::string fast = "x";
      prepared.Append(fast, numbers);
      EXPECT_EQ(fast, "x" + FormatWithMask(mask, numbers)) << mask << " / " << numbers[0];
    }
  }
  // The ohm columns around every change of length and of commas, both signs.
  const PreparedMask whole(WholeOhmsLineMask);
  for (const double v : {0.0, 0.4, 7.0, 99.0, 100.0, 999.0, 999.5, 1000.0, 999999.0, 1000000.0,
                         9999999.0, 10000000.0, 99999999.0, 999999999.0, 999999999.5, 1e9}) {
    const std::array<double, 5> numbers = {v, -v, v + 1, 0, 0};
    std::string fast;
    whole.Append(fast, numbers);
    EXPECT_EQ(fast, FormatWithMask(WholeOhmsLineMask, numbers)) << v;
  }
  std::string line;
  PreparedMask(WholeOhmsLineMask)
      .Append(line, std::array<double, 5>{12345678, 100, 110, 5, 99.9995});
  EXPECT_EQ(line, "  12345678        100        110       5  %99.9995 ");
}

}  // namespace
}  // namespace ohmpair
