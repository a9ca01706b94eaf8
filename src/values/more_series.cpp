// Series names read and written, and the table a search walks for each series.
#include "values/more_series.h"

namespace ohmpair {

// The texts are literals, so the view outlives the call. SeriesFromText compares against these
// same texts, so a new spelling here changes what is read too.
std::string_view SeriesText(SeriesName series) {
  switch (series) {
    case SeriesName::E3:
      return "E3";
    case SeriesName::E6:
      return "E6";
    case SeriesName::E12:
      return "E12";
    case SeriesName::E24:
      return "E24";
    case SeriesName::E48:
      return "E48";
    case SeriesName::E96:
      return "E96";
    case SeriesName::E192:
      return "E192";
  }
  return "E48";
}

std::optional<SeriesName> SeriesFromText(std::string_view text) {
  if (text.empty() || (text[0] != 'E' && text[0] != 'e')) return std::nullopt;
  const std::string_view number = text.substr(1);
  for (const SeriesName series : kAllSeries) {
    // Only the part after the letter is compared, so "e24" finds E24, while "E24 " or "E024" finds
    // nothing: spaces are the caller's to trim.
    if (SeriesText(series).substr(1) == number) return series;
  }
  return std::nullopt;
}

PreferredTable SeriesTable(const PreferredTables& tables, SeriesName series) {
  switch (series) {
    case SeriesName::E3:
      return kE3Table;
    case SeriesName::E6:
      return kE6Table;
    case SeriesName::E12:
      return tables.E12;
    case SeriesName::E24:
      return kE24Table;
    case SeriesName::E48:
      return tables.E48;
    case SeriesName::E96:
      return tables.E96;
    case SeriesName::E192:
      return kE192Table;
  }
  // Reached only by a value outside the enumerators; E48 here agrees with the fallback of
  // SeriesText.
  return tables.E48;
}

}  // namespace ohmpair
