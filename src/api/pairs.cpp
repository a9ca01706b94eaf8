// The public pair lists: the target checked, then the search and ordering ohmpair-list runs.
#include "ohmpair/pairs.h"

#include <stdexcept>
#include <string>

#include "api/series_tables.h"
#include "display/result_line.h"
#include "order/match_sort.h"
#include "search/pair_search.h"
#include "search/search_record.h"
#include "values/target_text.h"

namespace ohmpair {

// The two headers hold these limits as separate constants. Compared with ==, they must be the same
// doubles, so changing one side alone stops the build.
static_assert(lowest_target == kLowestTarget && highest_target == kHighestTarget,
              "the public target range is the engine's");

namespace {

// The number is turned into its shortest round-trip text first, so a refusal can show 0.1 as
// "0.1".
double CheckedTarget(double target) {
  const Parsed<double> checked = TargetInRange(target, api::NumberText(target));
  if (!checked.Ok()) throw std::invalid_argument(checked.Error);
  return checked.Value;
}

// The calls ohmpair-list makes for one target (ListWriter::Add), so a row
// here is a CSV row there.
std::vector<Pair> ListPairs(double target, const api::SearchTable& table, bool parallel,
                            bool ordered) {
  const Connection mode = parallel ? Connection::Parallel : Connection::Series;
  SearchRecord record;
  RunSearch(record, target, mode, table);
  // Ordering works on the matches RunSearch has recorded, so it has to come after the search and
  // before any row is read.
  if (ordered) OrderSortIndex(record);
  std::vector<Pair> rows;
  rows.reserve(static_cast<std::size_t>(record.MatchCount));
  // Rows count from 1 up to and including MatchCount: with 3 matches r takes 1, 2 and 3, and with
  // none the list stays empty.
  for (int16_t r = 1; r <= record.MatchCount; ++r) {
    const MatchFigures f = FiguresAt(record, target, mode, r);
    rows.push_back(Pair{f.First, f.Second, f.Total, f.Error, f.ErrorPercent});
  }
  return rows;
}

}  // namespace

// The text overloads of pairs() search with this result without calling CheckedTarget, so a text
// target's limits rest on ReadTarget alone.
double read_target(std::string_view text) {
  const TargetReading reading = ReadTarget(text);
  if (reading.Problem != TargetProblem::None) {
    throw std::invalid_argument(TargetProblemText(text, reading.Problem));
  }
  return reading.Value;
}

// The target is checked before the series, whichever is wrong.
std::vector<Pair> pairs(double target, std::string_view series, bool parallel, bool ordered) {
  // A separate statement, because C++ leaves the order of a call's arguments open: nested in the
  // ListPairs call, a bad series name could be reported before a bad target.
  const double checked = CheckedTarget(target);
  return ListPairs(checked, api::NamedTable(series), parallel, ordered);
}

std::vector<Pair> pairs(std::string_view target, std::string_view series, bool parallel,
                        bool ordered) {
  const double checked = read_target(target);
  return ListPairs(checked, api::NamedTable(series), parallel, ordered);
}

std::vector<Pair> pairs(double target, const std::vector<double>& values, bool parallel,
                        bool ordered) {
  const double checked = CheckedTarget(target);
  // OwnTable keeps sorted, distinct three-digit mantissas, so 4.7, 47 and a repeated 4.7 become
  // the one entry 470, and the order of values makes no difference.
  return ListPairs(checked, api::OwnTable(values), parallel, ordered);
}

std::vector<Pair> pairs(std::string_view target, const std::vector<double>& values, bool parallel,
                        bool ordered) {
  const double checked = read_target(target);
  return ListPairs(checked, api::OwnTable(values), parallel, ordered);
}

}  // namespace ohmpair
