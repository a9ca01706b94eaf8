// Networks: canonical order, text and total of each shape, and what each shape counts.
#include "solver/network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace ohmpair {
namespace {

TEST(Network, CanonicalOrderTextAndTotal) {
  struct Case {
    Network net;  // values in any order
    const char* text;
    const char* rkm;
    double total;
  };
  const Case cases[] = {
      {{NetworkShape::One, {4700}}, "4700", "4k7", 4700},
      {{NetworkShape::Series2, {1000, 2200}}, "2200 + 1000", "2k2 + 1k", 3200},
      {{NetworkShape::Parallel2, {1000, 1000}}, "1000 || 1000", "1k || 1k", 500},
      {{NetworkShape::SeriesLeafParallel, {1000, 2200, 4700}},
       "1000 + (4700 || 2200)",
       "1k + (4k7 || 2k2)",
       1000 + 4700.0 * 2200 / 6900},
      {{NetworkShape::ParallelSeries3, {100, 10, 47, 22}},
       "100 || (47 + 22 + 10)",
       "100R || (47R + 22R + 10R)",
       100.0 * 79 / 179},
      {{NetworkShape::SeriesParallelSeries, {10, 20, 1e6, 4.7}},
       "10 + (20 || (1e+06 + 4.7))",
       "10R + (20R || (1M + 4R7))",
       10 + 20 * 1000004.7 / 1000024.7},
      {{NetworkShape::ParallelOfSeriesPairs, {1, 2, 3, 1}},
       "(3 + 1) || (2 + 1)",
       "(3R + 1R) || (2R + 1R)",
       12.0 / 7},
      {{NetworkShape::SeriesOfParallelPairs, {2, 2, 2, 3}},
       "(3 || 2) + (2 || 2)",
       "(3R || 2R) + (2R || 2R)",
       1.2 + 1},
      {{NetworkShape::Parallel2Series, {5, 7, 1, 2}},
       "7 || 5 || (2 + 1)",
       "7R || 5R || (2R + 1R)",
       (35.0 / 12) * 3 / (35.0 / 12 + 3)},
  };
  for (const Case& c : cases) {
    Network net = c.net;
    Canonicalize(net);
    EXPECT_EQ(NetworkText(net), c.text);
    EXPECT_EQ(NetworkRkmText(net), c.rkm);
    EXPECT_DOUBLE_EQ(NetworkTotal(net), c.total) << c.text;
  }
}

// The operands of one join may come in any order: whatever the order, and
// with ties, each network must come out as one canonical form, larger
// operands first (and of two like groups, the larger group first).
TEST(Network, EveryOrderOfAJoinsOperandsIsOneCanonicalForm) {
  struct Runs {
    NetworkShape Shape;
    std::array<int, 4> Run;  // [Run[0], Run[1]) and [Run[2], Run[3]) are one join's operands
    bool SwapGroups;         // (0,1) and (2,3) are like groups of one join
  };
  const Runs shapes[] = {
      {NetworkShape::Series2, {0, 2, 0, 0}, false},
      {NetworkShape::Parallel2, {0, 2, 0, 0}, false},
      {NetworkShape::Series3, {0, 3, 0, 0}, false},
      {NetworkShape::Parallel3, {0, 3, 0, 0}, false},
      {NetworkShape::SeriesLeafParallel, {1, 3, 0, 0}, false},
      {NetworkShape::ParallelLeafSeries, {1, 3, 0, 0}, false},
      {NetworkShape::Series4, {0, 4, 0, 0}, false},
      {NetworkShape::Parallel4, {0, 4, 0, 0}, false},
      {NetworkShape::Series2Parallel, {0, 2, 2, 4}, false},
      {NetworkShape::Parallel2Series, {0, 2, 2, 4}, false},
      {NetworkShape::SeriesParallel3, {1, 4, 0, 0}, false},
      {NetworkShape::ParallelSeries3, {1, 4, 0, 0}, false},
      {NetworkShape::SeriesParallelSeries, {2, 4, 0, 0}, false},
      {NetworkShape::ParallelSeriesParallel, {2, 4, 0, 0}, false},
      {NetworkShape::ParallelOfSeriesPairs, {0, 2, 2, 4}, true},
      {NetworkShape::SeriesOfParallelPairs, {0, 2, 2, 4}, true},
  };
  for (const Runs& r : shapes) {
    for (const std::array<double, 4> values :
         {std::array<double, 4>{1, 2, 3, 4}, {4, 3, 2, 1}, {2, 2, 1, 3}, {5, 1, 5, 1}}) {
      // What canonical form means, by sorting: each run larger first, then
      // the larger group first.
      std::array<double, 4> want = values;
      // A plain exchange sort (std::sort on these short runs trips GCC 12's
      // array-bounds warning).
      const auto sortRun = [](std::array<double, 4>& v, int first, int last, auto before) {
        for (int i = first; i < last; ++i) {
          for (int j = i + 1; j < last; ++j) {
            if (before(v[static_cast<std::size_t>(j)], v[static_cast<std::size_t>(i)]))
              std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(j)]);
          }
        }
      };
      const auto larger = [](double x, double y) { return x > y; };
      const auto smaller = [](double x, double y) { return x < y; };
      sortRun(want, r.Run[0], r.Run[1], larger);
      sortRun(want, r.Run[2], r.Run[3], larger);
      if (r.SwapGroups && std::lexicographical_compare(want.begin(), want.begin() + 2,
                                                       want.begin() + 2, want.end())) {
        std::swap_ranges(want.begin(), want.begin() + 2, want.begin() + 2);
      }
      // Every order within the runs, and the groups either way round.
      std::array<double, 4> v = values;
      sortRun(v, r.Run[0], r.Run[1], smaller);
      do {
        sortRun(v, r.Run[2], r.Run[3], smaller);
        do {
          for (const bool swapped : {false, true}) {
            Network net{r.Shape, v};
            if (swapped) {
              if (!r.SwapGroups) continue;
              std::swap_ranges(net.Values.begin(), net.Values.begin() + 2, net.Values.begin() + 2);
            }
            Canonicalize(net);
            EXPECT_EQ(net.Values, want) << static_cast<int>(r.Shape);
          }
        } while (std::next_permutation(v.begin() + r.Run[2], v.begin() + r.Run[3]));
      } while (std::next_permutation(v.begin() + r.Run[0], v.begin() + r.Run[1]));
    }
  }
}

TEST(Network, ShapesCountTheirResistorsAndKinds) {
  int perCount[kMaxNetworkResistors + 1] = {};
  int allSeries = 0;
  int allParallel = 0;
  for (std::size_t s = 0; s < kNetworkShapeCount; ++s) {
    const auto shape = static_cast<NetworkShape>(s);
    ++perCount[ResistorCount(shape)];
    allSeries += IsAllSeries(shape);
    allParallel += IsAllParallel(shape);
  }
  EXPECT_EQ(perCount[1], 1);
  EXPECT_EQ(perCount[2], 2);
  EXPECT_EQ(perCount[3], 4);
  EXPECT_EQ(perCount[4], 10);
  EXPECT_EQ(allSeries, 4);  // the single resistor and one chain per count
  EXPECT_EQ(allParallel, 4);
}

}  // namespace
}  // namespace ohmpair
