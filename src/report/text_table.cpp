// Six-figure numbers for people, plain numbers for headers, and columns padded to align.
#include "report/text_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ohmpair {

std::string PeopleNumber(double value) {
  if (!std::isfinite(value)) return value != value ? "nan" : value > 0 ? "inf" : "-inf";
  if (value == 0.0) return "0";
  constexpr int kFigures = 6;
  constexpr int kMostDecimals = 9;
  const int magnitude = static_cast<int>(std::floor(std::log10(std::abs(value))));
  const int decimals = std::clamp(kFigures - 1 - magnitude, 0, kMostDecimals);
  char text[400];
  char* end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
  std::string number(text, end);
  if (number.find('.') != std::string::npos) {
    number.erase(number.find_last_not_of('0') + 1);
    if (number.back() == '.') number.pop_back();
  }
  if (number == "-0") number = "0";
  return number;
}

std::string PlainNumber(double value) {
  char text[400];
  return std::string(text,
                     std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr);
}

void AppendTable(std::string& out, const std::vector<std::vector<std::string>>& rows) {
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
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    out += '\n';
  }
}

}  // namespace ohmpair
