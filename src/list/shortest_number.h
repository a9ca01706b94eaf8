#pragma once

#include <cstddef>
#include <string>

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

}  // namespace ohmpair
