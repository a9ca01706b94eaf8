// The resistances a target may be: for the pairs and for the networks.
#pragma once

#include <string_view>

namespace ohmpair {

// The pairs' targets, both ends included: the calculator's own range.
inline constexpr double kLowestTarget = 99.0;
inline constexpr double kHighestTarget = 2000000.0;
// The same range for messages.
inline constexpr std::string_view kTargetRangeText = "99 to 2000000 ohms";

// Network targets, both ends included, and the same for messages.
inline constexpr double kLowestNetworkTarget = 0.1;
inline constexpr double kHighestNetworkTarget = 1e9;
inline constexpr std::string_view kNetworkTargetRangeText = "0.1 to 1000000000 ohms";

}  // namespace ohmpair
