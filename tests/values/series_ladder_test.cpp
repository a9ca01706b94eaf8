// The series ladder's values and inverses exact to the bit, inside and outside its rows.
#include "values/series_ladder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "values/more_series.h"

namespace ohmpair {
namespace {

// The searches trust the ladder to the last bit: a value it hands out that
// differs from PreferredOhms would change a row's key and so the order.
TEST(SeriesLadder, EveryValueAndInverseIsExactToTheBitInsideAndOutsideTheRows) {
  PreferredTables tables;
  LoadPreferredTables(tables);
  for (const SeriesName series : kAllSeries) {
    const PreferredTable table = SeriesTable(tables, series);
    const SeriesLadder ladder(table);
    for (int16_t decade = -12; decade <= 16; ++decade) {
      const bool kept =
          decade >= SeriesLadder::kLowestDecade && decade <= SeriesLadder::kHighestDecade;
      EXPECT_EQ(ladder.Row(decade) != nullptr, kept) << decade;
      EXPECT_EQ(ladder.InverseRow(decade) != nullptr, kept) << decade;
      for (std::size_t i = 0; i < table.size(); ++i) {
        const auto index = static_cast<int16_t>(i);
        EXPECT_EQ(std::bit_cast<uint64_t>(ladder.Ohms(index, decade)),
                  std::bit_cast<uint64_t>(PreferredOhms(table[i], decade)))
            << SeriesText(series) << " entry " << i << " decade " << decade;
        if (kept) {
          EXPECT_EQ(std::bit_cast<uint64_t>(ladder.InverseRow(decade)[i]),
                    std::bit_cast<uint64_t>(1.0 / PreferredOhms(table[i], decade)))
              << SeriesText(series) << " entry " << i << " decade " << decade;
        }
      }
    }
  }
}

}  // namespace
}  // namespace ohmpair
