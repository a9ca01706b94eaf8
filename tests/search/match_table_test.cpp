// Recording a match: the pair and its single-precision error, and a full table refused.
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/engine_fixture.h"

namespace ohmpair {
namespace {

// Checks that recording a match writes one row with both parts and the total minus the target as a
// float, and that a full table throws. Parts are given as mantissa and decade, so 464 with -1 is
// 46.4 ohms, and a second mantissa of 0 leaves a single value.
struct RecordCase {
  Connection mode;
  double target;
  int16_t m1, d1, m2, d2;
  double ohms1, ohms2;
  float key;
};

TEST(RecordMatch, StoresThePairAndItsSinglePrecisionError) {
  const RecordCase cases[] = {
      {Connection::Series, 4700, 470, 1, 0, 0, 4700, 0, 0.0F},
      {Connection::Series, 1000, 953, 0, 464, -1, 953, 46.4, static_cast<float>(953 + 46.4 - 1000)},
      {Connection::Series, 1000, 953, 0, 487, -1, 953, 48.7, static_cast<float>(953 + 48.7 - 1000)},
      {Connection::Parallel, 1000, 205, 1, 205, 1, 2050, 2050, 25.0F},
      {Connection::Series, 1005, 100, 1, 511, -2, 1000, 5.11,
       static_cast<float>(5.11 + 1000 - 1005)},
  };
  for (const RecordCase& c : cases) {
    testing::SearchRun s;
    s.Mode = c.mode;
    s.Target = c.target;
    testing::RecordRow(s, c.m1, c.d1, c.m2, c.d2);
    ASSERT_EQ(s.MatchCount, 1);
    const MatchRow& row = s.Matches[1];
    EXPECT_EQ(row.FirstMantissa, c.m1);
    EXPECT_EQ(row.FirstDecade, c.d1);
    EXPECT_EQ(row.SecondMantissa, c.m2);
    EXPECT_EQ(row.SecondDecade, c.d2);
    EXPECT_EQ(s.FirstOhms, c.ohms1);
    EXPECT_EQ(s.SecondOhms, c.ohms2);
    // The expected keys are computed in double and narrowed once, so exact equality is fair. In
    // the parallel case 2050 || 2050 is 1025, 25 above the target.
    EXPECT_EQ(row.SortKey, c.key) << c.m1 << "/" << c.m2;
    EXPECT_EQ(s.Matches[0].SortKey, 0.0F) << "row 0 is never written";
  }
  // -0.6 as the nearest single: the key is not rounded to fewer digits.
  EXPECT_FLOAT_EQ(static_cast<float>(953 + 46.4 - 1000), -0.600000024F);
}

TEST(RecordMatch, RefusesToOverrunTheTableInsteadOfDroppingRows) {
  SearchRecord s;
  s.FirstMantissa = 100;
  // The same pair is recorded again and again; each repeat still takes its own row, so the count
  // reaches the capacity.
  for (int i = 0; i < kMatchCapacity; ++i) RecordMatch(s, 1000, Connection::Series);
  EXPECT_EQ(s.MatchCount, kMatchCapacity);
  EXPECT_THROW(RecordMatch(s, 1000, Connection::Series), std::length_error);
}

}  // namespace
}  // namespace ohmpair
