// Reading the targets people type, and the messages that refuse them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "values/parsed.h"
#include "values/target_range.h"

namespace ohmpair {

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

// A pair target (99 to 2,000,000 ohms) in any notation ReadTarget takes;
// on failure Error is the one-line message.
Parsed<double> ReadPairTarget(std::string_view text);

// A pair target given as a number: good within kLowestTarget to
// kHighestTarget (so never NaN), else refused as ReadTarget's out-of-range
// text would be, quoting `written`, the number as the caller shows it.
Parsed<double> TargetInRange(double ohms, std::string_view written);

// Whether a network target lies within kLowestNetworkTarget to
// kHighestNetworkTarget, both included.
bool IsNetworkTarget(double ohms);

// The refusal of a network target outside that range, quoting `text`.
std::string NetworkTargetRangeProblem(std::string_view text);

// A network target in any notation ReadTarget takes, within the network
// range; on failure Error is the one-line message.
Parsed<double> ReadNetworkTarget(std::string_view text);

// A network target given as a number, checked as TargetInRange checks a
// pair target.
Parsed<double> NetworkTargetInRange(double ohms, std::string_view written);

}  // namespace ohmpair
