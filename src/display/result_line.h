#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ohmpair {

struct SearchRecord;
enum class Connection : int16_t;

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

// The result-page text of the match at list position p (1-based, at most
// MatchCount): first value, second value, total, target minus total, and
// that error in percent of the target. 49 characters unless a field overflows.
std::string MatchLineText(const SearchRecord& record, double target, Connection mode,
                          int16_t listPosition);
void AppendMatchLine(std::string& out, const SearchRecord& record, double target, Connection mode,
                     int16_t listPosition);
// The same line for figures worked out beforehand.
void AppendMatchLine(std::string& out, const MatchFigures& figures);

}  // namespace ohmpair
