#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "order/match_sort.h"
#include "support/engine_fixture.h"

namespace ohmpair {
namespace {

std::vector<int16_t> OrderOf(const std::vector<float>& keys) {
  SearchRecord s;
  ResetSortIndex(s.SortIndex);
  for (std::size_t r = 0; r < keys.size(); ++r) s.Matches[r + 1].SortKey = keys[r];
  s.MatchCount = static_cast<int16_t>(keys.size());
  OrderSortIndex(s);
  EXPECT_EQ(s.SortIndex[0], 0) << "position 0 must come back as it was";
  // Positions past the count are untouched.
  EXPECT_EQ(s.SortIndex[keys.size() + 1], static_cast<int16_t>(keys.size() + 1));
  return {s.SortIndex.begin() + 1, s.SortIndex.begin() + 1 + static_cast<std::ptrdiff_t>(keys.size())};
}

struct SortCase {
  std::vector<float> keys;
  std::vector<int16_t> rows;
};

TEST(OrderSortIndex, FollowsTheQuicksortExactlyIncludingEqualKeys) {
  const SortCase cases[] = {
      {{}, {}},
      {{7}, {1}},
      {{3, 1, 2}, {2, 3, 1}},
      {{-50, -10, 5, 20}, {1, 2, 3, 4}},
      {{20, 5, -10, -50}, {4, 3, 2, 1}},
      {{-40, 10}, {1, 2}},
      {{10, -40}, {2, 1}},
      {{5, 5, 5}, {2, 3, 1}},
      {{5, 5, 5, 5, 5}, {3, 4, 5, 2, 1}},
      {{2, 1, 2, 1}, {2, 4, 1, 3}},
      {{2, 2, 1, 1, 3, 3}, {3, 4, 2, 1, 6, 5}},
  };
  for (const SortCase& c : cases) {
    EXPECT_THAT(OrderOf(c.keys), ::testing::ElementsAreArray(c.rows))
        << ::testing::PrintToString(c.keys);
  }
}

TEST(OrderSortIndex, SortsEveryRealListAscendingAndKeepsItAPermutation) {
  for (const Connection mode : {Connection::Series, Connection::Parallel}) {
    for (const int16_t cls : {int16_t{1}, int16_t{2}, int16_t{3}}) {
      for (const double target : {99.0, 1000.0, 4700.0, 33333.3, 1999999.0}) {
        testing::SearchRun s = testing::Searched(target, cls, mode);
        OrderSortIndex(s);
        std::vector<int16_t> rows(s.SortIndex.begin() + 1, s.SortIndex.begin() + 1 + s.MatchCount);
        for (int p = 2; p <= s.MatchCount; ++p) {
          EXPECT_LE(s.Matches[static_cast<std::size_t>(s.SortIndex[p - 1])].SortKey,
                    s.Matches[static_cast<std::size_t>(s.SortIndex[p])].SortKey);
        }
        std::sort(rows.begin(), rows.end());
        for (int p = 1; p <= s.MatchCount; ++p) ASSERT_EQ(rows[static_cast<std::size_t>(p - 1)], p);
      }
    }
  }
}

}  // namespace
}  // namespace ohmpair
