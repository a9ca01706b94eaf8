// The shortest round-trip text of a double, fast for the whole numbers listings are full of.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "values/series_ladder.h"

namespace ohmpair {

// Room WriteShortest needs at most: "-2.2250738585072014e-308".
inline constexpr std::size_t kLongestShortest = 32;

// Writes the shortest text that reads back as exactly this double, the
// very characters std::to_chars(first, last, value) writes, and returns the
// end. Whole numbers, most of what a listing prints, skip the general
// printer.
char* WriteShortest(char* out, double value);
void AppendShortest(std::string& out, double value);
// The same for JSON, which has no infinity or NaN: those show as null.
void AppendJsonNumber(std::string& out, double value);

// The same text, for a number that often has only a few decimal places
// (the total or the error of a target given to a tenth or so): it tries
// those before the general printer. Slower than WriteShortest for numbers
// with many places, such as percentages.
char* WriteShortestFewPlaces(char* out, double value);

// The shortest text of every value a ladder keeps in rows, made once: the
// first and second values of every CSV and JSON row are such values, and a
// copy is far cheaper than printing them again target after target.
class LadderTexts {
 public:
  explicit LadderTexts(const SeriesLadder& ladder);
  // WriteShortest(out, PreferredOhms(mantissa, decade)), for any pair, with
  // the ladder the texts were made from; like WriteShortest, it may fill the
  // kLongestShortest bytes at out beyond the text.
  char* Write(char* out, const SeriesLadder& ladder, int16_t mantissa, int16_t decade) const;
  // The same for a value given by its slot in the ladder (SlotOf, -1 for
  // none) and the value itself.
  char* Write(char* out, std::ptrdiff_t slot, double value) const;

 private:
  // Long enough for every kept value's text ("0.0102", "9.76e+10").
  struct Text {
    std::array<char, 15> Chars;
    uint8_t Length;
  };
  std::vector<Text> texts_;  // by the ladder's slots
};

}  // namespace ohmpair
