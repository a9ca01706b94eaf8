// The result page's line for one match: its five figures and their text through the masks.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/match_table.h"
#include "search/search_record.h"
#include "values/series_ladder.h"

namespace ohmpair {

inline constexpr std::string_view WholeOhmsLineMask =
    "########,. ########,. ########,. -######  -##.###";
inline constexpr std::string_view TenthOhmsLineMask =
    "########,.    ###.#,. ########,. -######  -##.###";

// The five numbers of the match at list position p (1-based) of a search
// for the target in the given connection, as the result page shows them:
// the error is recomputed in double precision as target minus total, the
// opposite sign of the stored sort key.
struct MatchFigures {
  double First = 0.0;
  double Second = 0.0;
  double Total = 0.0;
  double Error = 0.0;
  double ErrorPercent = 0.0;
};
MatchFigures FiguresAt(const SearchRecord& record, double target, Connection mode,
                       int16_t listPosition);
// The same total, error and percentage to the bit, and so the same texts
// of them: matches in series often come in runs of one total, since equal
// totals sort together.
inline bool SameTotalErrorPercent(const MatchFigures& a, const MatchFigures& b) {
  return std::bit_cast<uint64_t>(a.Total) == std::bit_cast<uint64_t>(b.Total) &&
         std::bit_cast<uint64_t>(a.Error) == std::bit_cast<uint64_t>(b.Error) &&
         std::bit_cast<uint64_t>(a.ErrorPercent) == std::bit_cast<uint64_t>(b.ErrorPercent);
}
// The same from the match's two values, PreferredOhms of its pair.
inline MatchFigures FiguresOf(double first, double second, double target, Connection mode) {
  MatchFigures f;
  f.First = first;
  f.Second = second;
  f.Total = PairTotal(first, second, mode);
  // In series the error takes the two values off one at a time, which can
  // differ from target minus total in the last place.
  f.Error = mode == Connection::Series ? (target - first) - second : target - f.Total;
  f.ErrorPercent = f.Error * 100.0 / target;
  return f;
}

// The result-page text of the match at list position p (1-based, at most
// MatchCount): first value, second value, total, target minus total, and
// that error in percent of the target. 49 characters unless a field overflows.
std::string MatchLineText(const SearchRecord& record, double target, Connection mode,
                          int16_t listPosition);
void AppendMatchLine(std::string& out, const SearchRecord& record, double target, Connection mode,
                     int16_t listPosition);
// The same line for figures worked out beforehand.
void AppendMatchLine(std::string& out, const MatchFigures& figures);

// Where a match's two values stand in a ladder (SeriesLadder::SlotOf, -1
// for a value it does not keep).
struct MatchSlots {
  std::ptrdiff_t First = -1;
  std::ptrdiff_t Second = -1;
};

// The same lines for the matches of one series, with the text of each of
// its values in the first and second columns made once: those two of the
// five numbers of every line are ladder values. The other three fields are
// always of the same three shapes, so they are written by code that knows
// them, straight into the line.
class MatchLineWriter {
 public:
  // A line and its newline, as WriteLine writes them.
  static constexpr std::size_t kLineLength = 50;

  explicit MatchLineWriter(const SeriesLadder& ladder);
  // AppendMatchLine(out, figures) and a newline, for the figures of the
  // row, given the ladder the writer was made for.
  void Append(std::string& out, const SeriesLadder& ladder, const MatchRow& row,
              const MatchFigures& figures) const;
  // The same for many matches, each line with its newline: the figures of
  // match i and its values' slots in that ladder.
  void AppendLines(std::string& out, std::span<const MatchSlots> slots,
                   std::span<const MatchFigures> figures) const;
  // One line and newline written at line, kLineLength characters, and the
  // end; nullptr when the line needs the general way (a field that
  // overflows, or a number that is not plain).
  char* WriteLine(char* line, const MatchSlots& slots, const MatchFigures& figures) const;

 private:
  // Each column's text with what follows it as far as the next column's
  // start, so that both are stored whole, one over the other: the first
  // covers the line's first 16 characters, the second from character 10 on.
  static constexpr std::size_t kColumnRoom = 16;
  struct Columns {
    std::array<char, kColumnRoom> First{};
    std::array<char, kColumnRoom> Second{};
    bool FirstMade = false;
    bool SecondMade = false;
  };
  std::vector<Columns> columns_;  // by the ladder's slots

  // Stores both columns' texts at line; false when one is not made.
  bool WriteColumns(char* line, const MatchSlots& slots) const;
};

}  // namespace ohmpair
