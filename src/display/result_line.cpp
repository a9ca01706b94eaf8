#include "display/result_line.h"

#include <array>
#include <cstddef>

#include "display/prepared_mask.h"
#include "search/search_record.h"
#include "values/preferred_tables.h"

namespace ohmpair {

MatchFigures FiguresAt(const SearchRecord& s, double target, Connection mode,
                       int16_t listPosition) {
  const MatchRow& row =
      s.Matches[static_cast<std::size_t>(s.SortIndex[static_cast<std::size_t>(listPosition)])];
  MatchFigures f;
  f.First = PreferredOhms(row.FirstMantissa, row.FirstDecade);
  f.Second = PreferredOhms(row.SecondMantissa, row.SecondDecade);
  const double r1 = f.First;
  const double r2 = f.Second;
  f.Total = PairTotal(r1, r2, mode);
  // In series the error takes the two values off one at a time, which can
  // differ from target minus total in the last place.
  f.Error = mode == Connection::Series ? (target - r1) - r2 : target - f.Total;
  f.ErrorPercent = f.Error * 100.0 / target;
  return f;
}

void AppendMatchLine(std::string& out, const SearchRecord& s, double target, Connection mode,
                     int16_t listPosition) {
  AppendMatchLine(out, FiguresAt(s, target, mode, listPosition));
}

void AppendMatchLine(std::string& out, const MatchFigures& f) {
  const std::array<double, 5> fields = {f.First, f.Second, f.Total, f.Error, f.ErrorPercent};
  // Read once: the listing fills these two masks for every line it writes.
  static const PreparedMask kWholeOhms(WholeOhmsLineMask);
  static const PreparedMask kTenthOhms(TenthOhmsLineMask);
  (f.Second < 100.0 ? kTenthOhms : kWholeOhms).Append(out, fields);
}

std::string MatchLineText(const SearchRecord& s, double target, Connection mode,
                          int16_t listPosition) {
  std::string line;
  AppendMatchLine(line, s, target, mode, listPosition);
  return line;
}

}  // namespace ohmpair
