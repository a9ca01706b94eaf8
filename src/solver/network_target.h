#pragma once

#include <string>
#include <string_view>

#include "values/quoted_text.h"

namespace ohmpair {

// The targets the network solver answers, both ends included: far wider
// than the calculator's, since a network of up to four parts reaches well
// beyond the part range.
inline constexpr double kLowestNetworkTarget = 0.1;
inline constexpr double kHighestNetworkTarget = 1e9;
inline constexpr std::string_view kNetworkTargetRangeText = "0.1 to 1000000000 ohms";

inline bool IsNetworkTarget(double ohms) {
  return ohms >= kLowestNetworkTarget && ohms <= kHighestNetworkTarget;
}

// The one-line refusal of a target outside that range, quoting it as
// QuotedInput does.
inline std::string NetworkTargetRangeProblem(std::string_view text) {
  return "target " + QuotedInput(text) + " is out of range (" +
         std::string(kNetworkTargetRangeText) + ")";
}

}  // namespace ohmpair
