// RKM text for people: the letter for the unit, the digits, and reading it back.
#include "values/rkm_text.h"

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
      {1e9, "1G"},      {1.5e12, "1500G"},
      {2.2e9, "2G2"},   {1.5e9, "1G5"},
      {4.7e10, "47G"},  {999999999.0, "999M999999"},
      {1e-4, "0R0001"}, {123456.789, "123k456789"},
  };
  for (const Case& c : cases) EXPECT_EQ(RkmText(c.ohms), c.text) << c.ohms;
}

TEST(RkmText, ReadsBackToTheSameDouble) {
  // Put the decimal point back where the letter is and scale: the digits
  // must name exactly the value written.
  for (const double ohms : {0.1, 1.1, 3.3, 12.1, 95.3, 1234.5, 0.30000000000000004, 6.02e5,
                            1.0 / 3.0, 2e6 / 3.0, 7.77e9, 2e9 / 3.0}) {
    std::string text = RkmText(ohms);
    const std::size_t letter = text.find_first_of("RkMG");
    ASSERT_NE(letter, std::string::npos) << text;
    const std::string power = text[letter] == 'R'   ? "0"
                              : text[letter] == 'k' ? "3"
                              : text[letter] == 'M' ? "6"
                                                    : "9";
    text[letter] = '.';
    EXPECT_EQ(std::stod(text + "e" + power), ohms) << RkmText(ohms);
  }
}

}  // namespace
}  // namespace ohmpair
