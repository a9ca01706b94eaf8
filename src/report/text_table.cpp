// Six-figure numbers for people, plain numbers for headers, and columns padded to align.
#include "report/text_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ohmpair {

// Turns doubles into text with std::to_chars and lays out rows of cells in padded columns.
// GoalNumber starts from the rounded text of PeopleNumber and replaces it where rounding hid the
// value. AppendTable takes finished strings, so numbers are formatted before they reach it.
std::string PeopleNumber(double value) {
  if (!std::isfinite(value)) return value != value ? "nan" : value > 0 ? "inf" : "-inf";
  if (value == 0.0) return "0";
  constexpr int kFigures = 6;
  constexpr int kMostDecimals = 9;
  constexpr int kPlainDigitsUpTo = 15;
  const int magnitude = static_cast<int>(std::floor(std::log10(std::abs(value))));
  if (magnitude >= kPlainDigitsUpTo) {
    // Every digit of a huge error would fill lines with noise.
    char text[32];
    std::string number(text, std::to_chars(text, text + sizeof text, value,
                                           std::chars_format::scientific, kFigures - 1)
                                 .ptr);
    const std::size_t exponent = number.find('e');
    // For 1.00000e+20 this stops at the point, which the next line steps over, leaving 1e+20.
    std::size_t last = number.find_last_not_of('0', exponent - 1);
    if (number[last] == '.') --last;
    number.erase(last + 1, exponent - last - 1);
    return number;
  }
  // 3197.28 has magnitude 3 and gets 2 decimals; 1e-7 would need 12 and is held to 9.
  const int decimals = std::clamp(kFigures - 1 - magnitude, 0, kMostDecimals);
  char text[400];
  char* end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
  std::string number(text, end);
  // Without a point the zeros at the end are part of the whole number and must stay.
  if (number.find('.') != std::string::npos) {
    number.erase(number.find_last_not_of('0') + 1);
    if (number.back() == '.') number.pop_back();
  }
  // A tiny negative such as -1e-12 rounds to -0.000000000 and is trimmed to -0.
  if (number == "-0") number = "0";
  return number;
}

std::string GoalNumber(double value) {
  std::string number = PeopleNumber(value);
  // 0 and 1 are the very ends a ratio lies between and a voltage above:
  // a goal never rounds onto one of them.
  if ((number == "0" || number == "1") && value != (number == "0" ? 0.0 : 1.0)) {
    char text[32];
    number.assign(text, std::to_chars(text, text + sizeof text, value).ptr);
  }
  return number;
}

std::string PlainNumber(double value) {
  // Fixed form can take over 300 characters at either end of the double range.
  char text[400];
  return std::string(text,
                     std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr);
}

void AppendTable(std::string& out, const std::vector<std::vector<std::string>>& rows) {
  // Widths count bytes, and rows may differ in length.
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c == 0) {
        line += row[c];
        if (row.size() > 1) line.append(widths[c] - row[c].size(), ' ');
      } else {
        line.append(2 + widths[c] - row[c].size(), ' ');
        line += row[c];
      }
    }
    // In a row of only blanks npos + 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    out += '\n';
  }
}

}  // namespace ohmpair
