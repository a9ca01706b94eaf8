#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "list/run_options.h"
#include "search/search_record.h"
#include "values/more_series.h"
#include "values/parts.h"

namespace ohmpair {

// Network targets, both ends included, and the same for messages.
inline constexpr double kLowestNetworkTarget = 0.1;
inline constexpr double kHighestNetworkTarget = 1e9;
inline constexpr std::string_view kNetworkTargetRangeText = "0.1 to 1000000000 ohms";

enum class TargetProblem : int16_t { None, Malformed, Milli, OutOfRange };

struct TargetReading {
  double Value = 0.0;
  TargetProblem Problem = TargetProblem::None;
};

// A target in any notation ReadResistance takes (4700, 4.7e3, 4k7, 4.7k,
// 470R, with an ohm unit or not); Problem is OutOfRange outside 99 to
// 2,000,000 ohms.
TargetReading ReadTarget(std::string_view text);

// The one-line message for a refused target, quoting it as QuotedInput
// does (escaped and cut short).
std::string TargetProblemText(std::string_view text, TargetProblem problem);

// Whether a network target lies within kLowestNetworkTarget to
// kHighestNetworkTarget, both included.
bool IsNetworkTarget(double ohms);

// The refusal of a network target outside that range, quoting `text`.
std::string NetworkTargetRangeProblem(std::string_view text);

// A network target in any notation ReadTarget takes, within the network
// range; on failure Error is the one-line message.
Parsed<double> ReadNetworkTarget(std::string_view text);

// One item of a run's input read as the run's mode takes it: a target of
// 99 to 2 Mohm for the pairs, 0.1 ohm to 1 Gohm for networks, a ratio
// (0.25, 1/4) or an output voltage (3.3, 3.3V, 3300mV) with --vref for a
// divider. On failure, Error is the one-line message.
Parsed<double> ReadGoal(const ListOptions& options, std::string_view text);

// Reads a part value from --values, --exclude or --range: any notation a
// target takes, any positive size.
ValueReading ReadPartValue(std::string_view text);

}  // namespace ohmpair
