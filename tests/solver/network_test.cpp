// Networks: canonical order, text and total of each shape, and what each shape counts.
#include "solver/network.h"

#include <gtest/gtest.h>

#include <string>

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
