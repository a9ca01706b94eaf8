#include "display/result_line.h"

#include <array>
#include <cstddef>

#include "display/number_text.h"
#include "shell/program_state.h"

namespace ohmpair {

MatchFigures FiguresAt(const ProgramState& s, int16_t listPosition) {
  const MatchRow& row =
      s.Matches[static_cast<std::size_t>(s.SortIndex[static_cast<std::size_t>(listPosition)])];
  MatchFigures f;
  f.First = PreferredOhms(row.FirstMantissa, row.FirstDecade);
  f.Second = PreferredOhms(row.SecondMantissa, row.SecondDecade);
  const double r1 = f.First;
  const double r2 = f.Second;
  const double target = s.TargetValue;
  if (s.ConnectionMode == Connection::Series) {
    f.Total = r2 + r1;
    f.Error = (target - r1) - r2;
  } else {
    f.Total = (r2 * r1) / (r2 + r1);
    f.Error = target - f.Total;
  }
  f.ErrorPercent = f.Error * 100.0 / target;
  return f;
}

void AppendMatchLine(std::string& out, const ProgramState& s, int16_t listPosition) {
  const MatchFigures f = FiguresAt(s, listPosition);
  const std::array<double, 5> fields = {f.First, f.Second, f.Total, f.Error, f.ErrorPercent};
  // Read once: the listing fills these two masks for every line it writes.
  static const PreparedMask kWholeOhms(WholeOhmsLineMask);
  static const PreparedMask kTenthOhms(TenthOhmsLineMask);
  (f.Second < 100.0 ? kTenthOhms : kWholeOhms).Append(out, fields);
}

std::string MatchLineText(const ProgramState& s, int16_t listPosition) {
  std::string line;
  AppendMatchLine(line, s, listPosition);
  return line;
}

}  // namespace ohmpair
