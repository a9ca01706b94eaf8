// The tolerance classes: their numbers, series and tolerances, all from one table.
#include "values/tolerance_class.h"

#include <gtest/gtest.h>

namespace ohmpair {
namespace {

// Each row is checked in both directions, number to class and back, series to class and back, so
// the two lookups must stay inverses of each other.
TEST(ToleranceClass, EachClassItsNumberSeriesAndTolerance) {
  struct Case {
    int number;
    ToleranceClass toleranceClass;
    SeriesName series;
    double tolerance;
    const char* percent;
  };
  const Case cases[] = {
      {1, ToleranceClass::PointOnePercent, SeriesName::E96, 0.001, "0.1%"},
      {2, ToleranceClass::OnePercent, SeriesName::E48, 0.01, "1%"},
      {3, ToleranceClass::FivePercent, SeriesName::E12, 0.05, "5%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(ToleranceClassNumbered(c.number), c.toleranceClass);
    EXPECT_EQ(ClassNumber(c.toleranceClass), c.number);
    EXPECT_EQ(SeriesOfClass(c.toleranceClass), c.series);
    EXPECT_EQ(ClassOfSeries(c.series), c.toleranceClass);
    // The doubles are compared exactly, with no margin, so the table has to hold the same literals
    // as these rows.
    EXPECT_EQ(ClassTolerance(c.toleranceClass), c.tolerance);
    EXPECT_EQ(ClassPercentText(c.toleranceClass), c.percent);
  }
}

TEST(ToleranceClass, NoClassForOtherNumbersOrSeries) {
  // 0 and 4 lie just outside 1 to 3. 65537 is 65536 + 1, so a lookup that cut the number to 16
  // bits would take it for class 1.
  for (const int number : {0, 4, -1, 12, 65537}) {
    EXPECT_FALSE(ToleranceClassNumbered(number).has_value()) << number;
  }
  for (const SeriesName series :
       {SeriesName::E3, SeriesName::E6, SeriesName::E24, SeriesName::E192}) {
    EXPECT_FALSE(ClassOfSeries(series).has_value()) << SeriesText(series);
  }
}

}  // namespace
}  // namespace ohmpair
