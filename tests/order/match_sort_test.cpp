// The ordering: the quicksort's exact order of equal keys, and its shortcut agreeing with it.
#include "order/match_sort.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "support/engine_fixture.h"

namespace ohmpair {
namespace {

std::vector<int16_t> OrderOf(const std::vector<float>& keys, const Connection* mode = nullptr) {
  SearchRecord s;
  ResetSortIndex(s.SortIndex);
  for (std::size_t r = 0; r < keys.size(); ++r) s.Matches[r + 1].SortKey = keys[r];
  s.MatchCount = static_cast<int16_t>(keys.size());
  if (mode != nullptr) {
    OrderSortIndex(s, *mode);
  } else {
    OrderSortIndex(s);
  }
  EXPECT_EQ(s.SortIndex[0], 0) << "position 0 must come back as it was";
  // Positions past the count are untouched.
  EXPECT_EQ(s.SortIndex[keys.size() + 1], static_cast<int16_t>(keys.size() + 1));
  return {s.SortIndex.begin() + 1,
          s.SortIndex.begin() + 1 + static_cast<std::ptrdiff_t>(keys.size())};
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

// Distinct keys take a path of their own; series lists always take the
// quicksort, so the two modes must agree on every list, including those
// where one equal pair, a NaN or a signed zero sends the other path back to
// the quicksort, and at the lengths where its groups of keys or its size
// limit change.
TEST(OrderSortIndex, DistinctKeysPathAgreesWithTheQuicksort) {
  const Connection series = Connection::Series;
  const Connection parallel = Connection::Parallel;
  for (const int n : {1, 2, 3, 7, 8, 9, 16, 17, 127, 128, 129, 200}) {
    std::vector<float> keys;
    for (int i = 0; i < n; ++i)
      keys.push_back(static_cast<float>((i * 37) % n) - static_cast<float>(n) / 2);
    std::vector<std::vector<float>> variants = {keys};
    if (n >= 2) {
      std::vector<float> tiedLast = keys;
      tiedLast.back() = tiedLast.front();
      std::vector<float> zeros = keys;
      zeros.front() = 0.0F;
      zeros.back() = -0.0F;
      std::vector<float> withNan = keys;
      withNan[static_cast<std::size_t>(n / 2)] = std::numeric_limits<float>::quiet_NaN();
      std::vector<float> infinite = keys;
      infinite.front() = std::numeric_limits<float>::infinity();
      infinite.back() = -std::numeric_limits<float>::infinity();
      variants.insert(variants.end(), {tiedLast, zeros, withNan, infinite});
    }
    for (const std::vector<float>& v : variants) {
      const std::vector<int16_t> quick = OrderOf(v, &series);
      EXPECT_EQ(OrderOf(v, &parallel), quick) << ::testing::PrintToString(v);
      EXPECT_EQ(OrderOf(v), quick) << ::testing::PrintToString(v);
    }
    const std::vector<int16_t> ordered = OrderOf(keys, &parallel);
    for (std::size_t p = 1; p < ordered.size(); ++p) {
      EXPECT_LT(keys[static_cast<std::size_t>(ordered[p - 1] - 1)],
                keys[static_cast<std::size_t>(ordered[p] - 1)]);
    }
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
