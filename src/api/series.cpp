// The public series calls: names checked, a caller's own values made into a search table.
#include "ohmpair/series.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "api/series_tables.h"
#include "search/match_table.h"
#include "search/pair_search.h"
#include "values/more_series.h"

namespace ohmpair {

namespace api {

namespace {

// The most entries any factor of two may hold. A search records at most
// two rows per first value within a factor of two of the target, plus five
// (the single value or the parallel search's three opening pairs, and the
// first values just outside): 2 x 125 + 5 rows fit the match table.
constexpr int kMostWithinFactorTwo = (kMatchCapacity - 5) / 2;

// "E12, E24, E48, E96 or E192": every series the engine has, so the
// message grows with the list as ohmpair-list's does.
std::string SeriesChoices() {
  std::string text;
  for (std::size_t i = 0; i < kAllSeries.size(); ++i) {
    if (i > 0) text.append(i + 1 == kAllSeries.size() ? " or " : ", ");
    text.append(SeriesText(kAllSeries[i]));
  }
  return text;
}

// The three-digit mantissa of value, or 0 when it has more significant
// digits than that (or is no positive finite number).
int16_t MantissaOf(double value) {
  if (!(value > 0.0) || !std::isfinite(value)) return 0;
  const int16_t decade = StartingDecade(value);
  const double scaled = decade >= 0 ? value / PowerOfTen(decade) : value * PowerOfTen(-decade);
  const auto mantissa = static_cast<int16_t>(std::lround(scaled));
  // Exactly the double the engine makes of that mantissa at that decade,
  // so the search meets the value the caller gave.
  if (mantissa < 100 || mantissa > 999 || PreferredOhms(mantissa, decade) != value) return 0;
  return mantissa;
}

}  // namespace

std::string NumberText(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

SeriesName SeriesNamed(std::string_view name) {
  // E3 and E6 come with the engine's series: SeriesFromText and AllSeries
  // are the one place that says which there are.
  const auto series = SeriesFromText(name);
  if (!series) {
    throw std::invalid_argument("series must be " + SeriesChoices() + ", not '" +
                                std::string(name) + "'");
  }
  return *series;
}

SearchTable NamedTable(std::string_view name) {
  const SeriesName series = SeriesNamed(name);
  PreferredTables tables;
  LoadPreferredTables(tables);
  const PreferredTable table = SeriesTable(tables, series);
  return SearchTable(table.begin(), table.end());
}

SearchTable OwnTable(const std::vector<double>& values) {
  if (values.empty()) throw std::invalid_argument("a series needs at least one value");
  SearchTable table{0};
  for (const double value : values) {
    const int16_t mantissa = MantissaOf(value);
    if (mantissa == 0) {
      throw std::invalid_argument("value " + NumberText(value) +
                                  " is not a positive resistance of at most three significant "
                                  "digits (write it like 4.7, 47 or 475)");
    }
    table.push_back(mantissa);
  }
  std::sort(table.begin() + 1, table.end());
  table.erase(std::unique(table.begin() + 1, table.end()), table.end());
  // Counted around the decade: 910 and 120 (1200) lie within a factor of two.
  const std::size_t n = table.size() - 1;
  for (std::size_t i = 1; i <= n; ++i) {
    std::size_t count = 0;
    for (std::size_t j = i; count < n; ++j, ++count) {
      const int next = j <= n ? table[j] : table[j - n] * 10;
      if (next >= 2 * table[i]) break;
    }
    if (count > static_cast<std::size_t>(kMostWithinFactorTwo)) {
      throw std::invalid_argument("series has " + std::to_string(count) + " values from " +
                                  NumberText(PreferredOhms(table[i], -2)) +
                                  " up to twice that; at most " +
                                  std::to_string(kMostWithinFactorTwo) + " fit");
    }
  }
  return table;
}

std::vector<double> DecadeValues(const SearchTable& table) {
  std::vector<double> values;
  values.reserve(table.size() - 1);
  for (std::size_t i = 1; i < table.size(); ++i) values.push_back(PreferredOhms(table[i], -2));
  return values;
}

}  // namespace api

std::vector<std::string> series_names() {
  std::vector<std::string> names;
  for (const SeriesName series : kAllSeries) names.emplace_back(SeriesText(series));
  return names;
}

std::vector<double> series(std::string_view name) {
  return api::DecadeValues(api::NamedTable(name));
}

std::vector<double> series(const std::vector<double>& values) {
  return api::DecadeValues(api::OwnTable(values));
}

}  // namespace ohmpair
