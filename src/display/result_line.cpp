#include "display/result_line.h"

#include <array>
#include <cstddef>

#include "display/number_text.h"
#include "shell/program_state.h"

namespace ohmpair {

void AppendMatchLine(std::string& out, const ProgramState& s, int16_t listPosition) {
  const MatchRow& row =
      s.Matches[static_cast<std::size_t>(s.SortIndex[static_cast<std::size_t>(listPosition)])];
  const double r1 = PreferredOhms(row.FirstMantissa, row.FirstDecade);
  const double r2 = PreferredOhms(row.SecondMantissa, row.SecondDecade);
  const double target = s.TargetValue;
  // The error is recomputed in double precision and shown as target minus
  // total, the opposite sign of the stored sort key.
  double total = 0.0;
  double error = 0.0;
  if (s.ConnectionMode == Connection::Series) {
    total = r2 + r1;
    error = (target - r1) - r2;
  } else {
    total = (r2 * r1) / (r2 + r1);
    error = target - total;
  }
  const std::array<double, 5> fields = {r1, r2, total, error, error * 100.0 / target};
  AppendWithMask(out, r2 < 100.0 ? TenthOhmsLineMask : WholeOhmsLineMask, fields);
}

std::string MatchLineText(const ProgramState& s, int16_t listPosition) {
  std::string line;
  AppendMatchLine(line, s, listPosition);
  return line;
}

}  // namespace ohmpair
