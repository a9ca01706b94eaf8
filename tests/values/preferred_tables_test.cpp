// The calculator's tables after loading, and preferred values at negative decades.
#include "values/preferred_tables.h"

#include <gtest/gtest.h>

namespace ohmpair {
namespace {

// Checks the three loaded series tables and how their entries scale to ohms. The two table tests
// each load their own set: one pins chosen entries, the other checks order and range across whole
// tables. The scaling test passes bare mantissas to PreferredOhms and needs no tables.
PreferredTables LoadedTables() {
  PreferredTables tables;
  LoadPreferredTables(tables);
  return tables;
}

TEST(PreferredTables, TellingEntriesAfterLoading) {
  const PreferredTables tables = LoadedTables();
  struct Case {
    PreferredTable table;
    std::size_t entry;
    int16_t mantissa;
  };
  const Case cases[] = {
      {tables.E12, 0, 0},    {tables.E12, 1, 100},  {tables.E12, 3, 150},  {tables.E12, 12, 820},
      {tables.E48, 0, 0},    {tables.E48, 4, 115},  {tables.E48, 24, 301}, {tables.E48, 48, 953},
      {tables.E96, 0, 0},    {tables.E96, 4, 107},  {tables.E96, 18, 150}, {tables.E96, 47, 301},
      {tables.E96, 48, 309}, {tables.E96, 64, 453}, {tables.E96, 96, 976},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.table[c.entry], c.mantissa)
        << "table of " << c.table.size() - 1 << ", entry " << c.entry;
  }
}

TEST(PreferredTables, SeriesAreAscendingThreeDigitAndE48IsEverySecondE96) {
  const PreferredTables tables = LoadedTables();
  for (PreferredTable table :
       {PreferredTable(tables.E12), PreferredTable(tables.E48), PreferredTable(tables.E96)}) {
    // Entry 0 holds 0, so the series starts at entry 1. A start of 100, rising entries and the
    // bound of 1000 together make each value three digits.
    EXPECT_EQ(table[1], 100);
    for (std::size_t i = 2; i < table.size(); ++i) {
      EXPECT_LT(table[i - 1], table[i]) << "entry " << i;
      EXPECT_LT(table[i], 1000);
    }
  }
  for (std::size_t k = 1; k <= 48; ++k) EXPECT_EQ(tables.E48[k], tables.E96[2 * k - 1]);
}

TEST(PreferredOhms, NegativeDecadesDivideByAnExactPower) {
  // 10 is exact as a double and 0.1 is not: 953 / 10 rounds once and gives the literal 95.3, while
  // multiplying by 0.1 could miss the last bit.
  EXPECT_EQ(PreferredOhms(953, -1), 95.3);
  EXPECT_EQ(PreferredOhms(953, -3), 0.953);
  EXPECT_EQ(PreferredOhms(100, 4), 1000000.0);
  EXPECT_EQ(PreferredOhms(0, 0), 0.0);
}

}  // namespace
}  // namespace ohmpair
