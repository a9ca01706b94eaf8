// Reading the targets people type, and the messages that refuse them.
#include "values/target_text.h"

#include "values/quoted_text.h"
#include "values/resistance_text.h"

namespace ohmpair {

namespace {

// Turns a typed target, or one given as a number, into ohms or a one-line refusal. ReadTarget
// sorts the text into a TargetProblem against the pairs' range, and TargetProblemText words that
// problem for ReadPairTarget and TargetInRange. The network readers build on the same reading but
// replace its range check with their own wider one. NaN fails both comparisons here, so it counts
// as out of range.
bool IsPairTarget(double ohms) { return ohms >= kLowestTarget && ohms <= kHighestTarget; }

}  // namespace

TargetReading ReadTarget(std::string_view text) {
  const ResistanceReading resistance = ReadResistance(text);
  TargetReading reading;
  // Set before the checks, so the value is there even when the problem is OutOfRange;
  // ReadNetworkTarget depends on it.
  reading.Value = resistance.Value;
  if (resistance.Problem == ResistanceProblem::Milli) {
    reading.Problem = TargetProblem::Milli;
  } else if (resistance.Problem != ResistanceProblem::None) {
    reading.Problem = TargetProblem::Malformed;
  } else if (!IsPairTarget(reading.Value)) {
    reading.Problem = TargetProblem::OutOfRange;
  }
  return reading;
}

std::string TargetProblemText(std::string_view text, TargetProblem problem) {
  switch (problem) {
    case TargetProblem::Milli:
      return "target " + QuotedInput(text) +
             ": a lower-case m would mean milli (write M for mega, k for kilo)";
    case TargetProblem::OutOfRange:
      return "target " + QuotedInput(text) + " is out of range (" + std::string(kTargetRangeText) +
             ")";
    // Serves Malformed, and would also answer for None, so call this with a real problem.
    default:
      return "target " + QuotedInput(text) +
             " is not a resistance (write it like 4700, 4k7, 4.7k, 2M2 or 470R)";
  }
}

Parsed<double> ReadPairTarget(std::string_view text) {
  const TargetReading target = ReadTarget(text);
  if (target.Problem != TargetProblem::None) {
    return Parsed<double>::Bad(TargetProblemText(text, target.Problem));
  }
  return Parsed<double>::Good(target.Value);
}

Parsed<double> TargetInRange(double ohms, std::string_view written) {
  if (!IsPairTarget(ohms)) {
    return Parsed<double>::Bad(TargetProblemText(written, TargetProblem::OutOfRange));
  }
  return Parsed<double>::Good(ohms);
}

bool IsNetworkTarget(double ohms) {
  return ohms >= kLowestNetworkTarget && ohms <= kHighestNetworkTarget;
}

std::string NetworkTargetRangeProblem(std::string_view text) {
  return "target " + QuotedInput(text) + " is out of range (" +
         std::string(kNetworkTargetRangeText) + ")";
}

// The pairs' reader knows every notation; only its range is narrower than
// the networks'.
Parsed<double> ReadNetworkTarget(std::string_view text) {
  const TargetReading target = ReadTarget(text);
  // OutOfRange is let through because it speaks of the pairs' range: "50" is below 99 but a good
  // network target. NetworkTargetInRange then decides, with the networks' limits in its message.
  if (target.Problem != TargetProblem::None && target.Problem != TargetProblem::OutOfRange) {
    return Parsed<double>::Bad(TargetProblemText(text, target.Problem));
  }
  return NetworkTargetInRange(target.Value, text);
}

Parsed<double> NetworkTargetInRange(double ohms, std::string_view written) {
  if (!IsNetworkTarget(ohms)) return Parsed<double>::Bad(NetworkTargetRangeProblem(written));
  return Parsed<double>::Good(ohms);
}

}  // namespace ohmpair
