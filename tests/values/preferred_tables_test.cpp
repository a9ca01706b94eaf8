#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace ohmpair {
namespace {

TEST(PreferredTables, TellingEntriesAfterLoading) {
  const ProgramState s = testing::LoadedState();
  struct Case {
    PreferredTable table;
    std::size_t entry;
    int16_t mantissa;
  };
  const Case cases[] = {
      {s.Tables.E12, 0, 0},   {s.Tables.E12, 1, 100},  {s.Tables.E12, 3, 150},
      {s.Tables.E12, 12, 820}, {s.Tables.E48, 0, 0},   {s.Tables.E48, 4, 115},
      {s.Tables.E48, 24, 301}, {s.Tables.E48, 48, 953}, {s.Tables.E96, 0, 0},
      {s.Tables.E96, 4, 107},  {s.Tables.E96, 18, 150}, {s.Tables.E96, 47, 301},
      {s.Tables.E96, 48, 309}, {s.Tables.E96, 64, 453}, {s.Tables.E96, 96, 976},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.table[c.entry], c.mantissa) << "table of " << c.table.size() - 1
                                            << ", entry " << c.entry;
  }
}

TEST(PreferredTables, SeriesAreAscendingThreeDigitAndE48IsEverySecondE96) {
  const ProgramState s = testing::LoadedState();
  for (PreferredTable table : {PreferredTable(s.Tables.E12), PreferredTable(s.Tables.E48),
                               PreferredTable(s.Tables.E96)}) {
    EXPECT_EQ(table[1], 100);
    for (std::size_t i = 2; i < table.size(); ++i) {
      EXPECT_LT(table[i - 1], table[i]) << "entry " << i;
      EXPECT_LT(table[i], 1000);
    }
  }
  for (std::size_t k = 1; k <= 48; ++k) EXPECT_EQ(s.Tables.E48[k], s.Tables.E96[2 * k - 1]);
}

TEST(PreferredOhms, NegativeDecadesDivideByAnExactPower) {
  EXPECT_EQ(PreferredOhms(953, -1), 95.3);
  EXPECT_EQ(PreferredOhms(953, -3), 0.953);
  EXPECT_EQ(PreferredOhms(100, 4), 1000000.0);
  EXPECT_EQ(PreferredOhms(0, 0), 0.0);
}

}  // namespace
}  // namespace ohmpair
