// Numbers and aligned columns for people to read, as the exact modes' text tables show them.
#pragma once

#include <string>
#include <vector>

namespace ohmpair {

// A number for people to read: six significant figures, no trailing zeros
// (3197.28, 0.25, 1e-7 as 0.0000001 only down to nine decimals, below which
// it is 0), the exponent form only from 1e15 up (-1.02459e+296), so never
// more than some twenty characters. The files carry the exact values.
std::string PeopleNumber(double value);

// A goal as a header names it: PeopleNumber, unless that would read as 0
// or 1 where the goal is neither (a ratio of 1e-300 or 0.9999999, a Vref
// of 1e-12 V, a tolerance of 1e-20 %); then the shortest round-trip
// form, at most 17 figures.
std::string GoalNumber(double value);

// Every digit of the shortest round-trip form, never the exponent form:
// 4700, 4700.5, 0.1, 2000000; for a value people typed, as a header names it.
std::string PlainNumber(double value);

// Rows of cells as aligned columns: the first column flush left, the
// others flush right, two spaces apart, no trailing blanks. The first row
// is the column titles.
void AppendTable(std::string& out, const std::vector<std::vector<std::string>>& rows);

}  // namespace ohmpair
