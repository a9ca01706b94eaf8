// The pair listing's writer: the calculator's matches for each target as text, CSV or JSON.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "display/result_line.h"
#include "report/list_format.h"
#include "report/shortest_number.h"
#include "search/search_record.h"
#include "values/more_series.h"
#include "values/parts.h"
#include "values/preferred_tables.h"
#include "values/series_ladder.h"

namespace ohmpair {

struct ListSettings {
  SeriesName Series = SeriesName::E48;
  Connection Mode = Connection::Series;
  bool Sorted = true;
  ListFormat Format = ListFormat::Text;
  // Text only: a line naming target, series and connection before each
  // target's matches. Off for a single target given as an argument, whose
  // output is exactly the result page's lines.
  bool Headers = false;
  // --range and --exclude: the matches shown use only these parts. Without
  // either, the list is the calculator's, row for row.
  std::optional<OhmRange> Parts;
  std::vector<double> Excluded;
  // Text only: a first line naming the columns, for a person reading a
  // terminal; output for programs keeps the result page's lines alone.
  bool ColumnNames = false;
};

// What a listing works in: the loaded tables and one search's record,
// reused target after target.
struct ListState {
  PreferredTables Tables;
  SearchRecord Search;
};

// The text list's columns, named as the calculator's result page names
// them and set flush with the right end of each field.
inline constexpr std::string_view kTextColumnNames =
    "        R1         R2      Total   Error   %Error\n";

inline constexpr std::string_view kCsvHeader =
    "target,first_ohms,second_ohms,total_ohms,error_ohms,error_percent\n";

// Writes one listing, target by target, into a buffer the caller flushes
// whenever it likes: Begin once, Add per target, End once. Every number
// comes from the search and ordering the calculator runs, and the values
// of CSV and JSON are the result page's own (FiguresAt), in shortest
// round-trip form.
class ListWriter {
 public:
  ListWriter(const ListSettings& settings, const PreferredTables& tables);

  void Begin(std::string& out);
  // Searches for the target (reusing the record's match storage) and
  // appends its block.
  void Add(std::string& out, SearchRecord& record, double target);
  void End(std::string& out);

 private:
  void FigureRows(const SearchRecord& record, double target);
  void AppendText(std::string& out, const SearchRecord& record, double target);
  void AppendCsv(std::string& out, const SearchRecord& record, double target);
  void AppendJson(std::string& out, const SearchRecord& record, double target);

  ListSettings settings_;
  SeriesLadder ladder_;
  LadderTexts ladderTexts_;
  MatchLineWriter lines_;
  std::vector<char> rows_;  // one target's CSV or JSON rows, before they go out
  // By list position: each row's figures, and where its two values stand
  // in the ladder (SlotOf).
  std::array<MatchFigures, kMatchCapacity + 1> figures_;
  std::array<MatchSlots, kMatchCapacity + 1> slots_;
  bool first_ = true;
};

// The text header of one target: "target 4700 ohms, class 3 (E12), in series".
void AppendTargetHeader(std::string& out, double target, SeriesName series, Connection mode);

}  // namespace ohmpair
