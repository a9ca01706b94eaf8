#pragma once

#include <cstdint>
#include <string>

#include "search/match_table.h"
#include "values/preferred_tables.h"

namespace ohmpair {

enum class Connection : int16_t { Series = 0, Parallel = 1 };

// The accepted targets, both ends included.
inline constexpr double kLowestTarget = 99.0;
inline constexpr double kHighestTarget = 2000000.0;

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
  int16_t ToleranceChoice = 0;  // 1 = 0.1 % (E96), 2 = 1 % (E48), 3 = 5 % (E12)
  Connection ConnectionMode = Connection::Series;
  bool SortEnabled = false;
  bool ColorEnabled = false;

  int16_t MatchCount = 0;

  // Search cursors and the pair about to be recorded.
  int16_t FirstIndex = 0;
  int16_t SecondIndex = 0;
  int16_t FirstMantissa = 0;
  int16_t SecondMantissa = 0;
  int16_t FirstDecade = 0;
  int16_t SecondDecade = 0;
  double FirstOhms = 0.0;
  double SecondOhms = 0.0;
  double IdealPartner = 0.0;  // the partner that would hit the target exactly

  // Paging.
  int16_t ListPosition = 0;  // match lines the pages have passed
  int16_t PageRow = 0;       // last screen row written by the result page; 4 at rest

  std::string LastKey;  // one character, or code 0 and a scan code

  PreferredTables Tables;
  MatchTable Matches{};
  SortIndexTable SortIndex{};
};

inline int FrameColor(const ProgramState&) { return kLightGrey; }
inline int PanelColor(const ProgramState& s) { return s.ColorEnabled ? kCyan : kLightGrey; }
inline int ResultColor(const ProgramState& s) { return s.ColorEnabled ? kGreen : kLightGrey; }

}  // namespace ohmpair
