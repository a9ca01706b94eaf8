#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ohmpair {

struct ProgramState;

inline constexpr std::string_view WholeOhmsLineMask =
    "########,. ########,. ########,. -######  -##.###";
inline constexpr std::string_view TenthOhmsLineMask =
    "########,.    ###.#,. ########,. -######  -##.###";

// The result-page text of the match at list position p (1-based, at most
// MatchCount): first value, second value, total, target minus total, and
// that error in percent of the target. 49 characters unless a field overflows.
std::string MatchLineText(const ProgramState& state, int16_t listPosition);
void AppendMatchLine(std::string& out, const ProgramState& state, int16_t listPosition);

}  // namespace ohmpair
