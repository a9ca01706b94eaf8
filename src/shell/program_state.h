// The calculator's whole state between steps, its colours and the table a class selects.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "search/search_record.h"
#include "values/more_series.h"
#include "values/preferred_tables.h"
#include "values/tolerance_class.h"

namespace ohmpair {

// The number of match lines on one result page.
inline constexpr int16_t PageLines = 19;

// Text palette numbers; every colour is set on a black background.
inline constexpr int kBlack = 0;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kLightGrey = 7;

// Every program-wide variable. One instance, owned by main and passed by
// reference; nothing else keeps state between calls.
struct ProgramState {
  double TargetValue = 0.0;
  std::optional<ToleranceClass> ToleranceChoice;  // none until the dialog took one
  Connection ConnectionMode = Connection::Series;
  bool SortEnabled = false;
  bool ColorEnabled = false;

  // The cursors, the match count and the match table of the last search.
  SearchRecord Search;

  // Paging.
  int16_t ListPosition = 0;  // match lines the pages have passed
  int16_t PageRow = 0;       // last screen row written by the result page; 4 at rest

  std::string LastKey;  // one character, or code 0 and a scan code

  PreferredTables Tables;
};

// The table the tolerance class selects: 1 -> E96, 2 -> E48, 3 -> E12; the
// class 2 table before any choice, as ohmpair-list's default.
inline PreferredTable SelectTable(const ProgramState& s) {
  return SeriesTable(s.Tables,
                     SeriesOfClass(s.ToleranceChoice.value_or(ToleranceClass::OnePercent)));
}

inline int FrameColor(const ProgramState&) { return kLightGrey; }
inline int PanelColor(const ProgramState& s) { return s.ColorEnabled ? kCyan : kLightGrey; }
inline int ResultColor(const ProgramState& s) { return s.ColorEnabled ? kGreen : kLightGrey; }

}  // namespace ohmpair
