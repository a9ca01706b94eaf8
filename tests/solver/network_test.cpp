#include "solver/network.h"

#include <gtest/gtest.h>

#include <string>

namespace ohmpair {
namespace {

TEST(RkmText, LetterStandsForTheDecimalPointOfTheUnit) {
  struct Case {
    double ohms;
    const char* text;
  };
  const Case cases[] = {
      {0.1, "0R1"},     {0.047, "0R047"},
      {1, "1R"},        {4.7, "4R7"},
      {10, "10R"},      {100, "100R"},
      {999.5, "999R5"}, {1000, "1k"},
      {1020, "1k02"},   {1234.5, "1k2345"},
      {2200, "2k2"},    {4700, "4k7"},
      {10000, "10k"},   {47500, "47k5"},
      {100000, "100k"}, {1e6, "1M"},
      {2.2e6, "2M2"},   {1.0e7, "10M"},
      {1e9, "1000M"},   {1.5e12, "1500000M"},
      {1e-4, "0R0001"}, {123456.789, "123k456789"},
  };
  for (const Case& c : cases) EXPECT_EQ(RkmText(c.ohms), c.text) << c.ohms;
}

TEST(RkmText, ReadsBackToTheSameDouble) {
  // Put the decimal point back where the letter is and scale: the digits
  // must name exactly the value written.
  for (const double ohms : {0.1, 1.1, 3.3, 12.1, 95.3, 1234.5, 0.30000000000000004, 6.02e5,
                            1.0 / 3.0, 2e6 / 3.0, 7.77e9}) {
    std::string text = RkmText(ohms);
    const std::size_t letter = text.find_first_of("RkM");
    ASSERT_NE(letter, std::string::npos) << text;
    const std::string power = text[letter] == 'R' ? "0" : text[letter] == 'k' ? "3" : "6";
    text[letter] = '.';
    EXPECT_EQ(std::stod(text + "e" + power), ohms) << RkmText(ohms);
  }
}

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
