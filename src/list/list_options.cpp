/*
 * Turns one piece of resistance, voltage or ratio text into a checked number or a one-line
 * refusal. ReadTarget sorts the outcome into a problem kind and TargetProblemText words it, so
 * callers can decide between the two steps. ReadNetworkTarget uses that gap to put its wider range
 * in place of the pairs' one, and ReadGoal picks the reader by the run's mode.
 */
#include "list/list_options.h"

#include <optional>

#include "solver/divider.h"
#include "solver/divider_text.h"
#include "values/quoted_text.h"
#include "values/resistance_text.h"

namespace ohmpair {

TargetReading ReadTarget(std::string_view text) {
  const ResistanceReading resistance = ReadResistance(text);
  TargetReading reading;
  // Copied before the problem is looked at, so an OutOfRange reading still carries its number;
  // ReadNetworkTarget depends on that.
  reading.Value = resistance.Value;
  if (resistance.Problem == ResistanceProblem::Milli) {
    reading.Problem = TargetProblem::Milli;
  } else if (resistance.Problem != ResistanceProblem::None) {
    reading.Problem = TargetProblem::Malformed;
  } else if (!(reading.Value >= kLowestTarget && reading.Value <= kHighestTarget)) {
    // The condition is a negated "within", so a NaN, which fails both comparisons, ends up here
    // too.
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
    default:
      return "target " + QuotedInput(text) +
             " is not a resistance (write it like 4700, 4k7, 4.7k, 2M2 or 470R)";
  }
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
  // OutOfRange is let through because it speaks of the pairs' limits: 50 is below their 99 ohms
  // but a good network target, while 0.05 gets past here and is refused by IsNetworkTarget.
  if (target.Problem != TargetProblem::None && target.Problem != TargetProblem::OutOfRange) {
    return Parsed<double>::Bad(TargetProblemText(text, target.Problem));
  }
  if (!IsNetworkTarget(target.Value)) return Parsed<double>::Bad(NetworkTargetRangeProblem(text));
  return Parsed<double>::Good(target.Value);
}

namespace {

Parsed<double> ReadVout(std::string_view text, double vref) {
  const Parsed<double> vout = ParseVoltage(text);
  if (!vout.Ok()) return vout;
  const Parsed<DividerGoal> goal = RegulatorGoal(vout.Value, vref);
  if (!goal.Ok()) return Parsed<double>::Bad("output " + QuotedInput(text) + ": " + goal.Error);
  return vout;
}

}  // namespace

Parsed<double> ReadGoal(const ListOptions& options, std::string_view text) {
  switch (options.Kind) {
    case ListKind::Pairs: {
      const TargetReading target = ReadTarget(text);
      if (target.Problem != TargetProblem::None) {
        return Parsed<double>::Bad(TargetProblemText(text, target.Problem));
      }
      return Parsed<double>::Good(target.Value);
    }
    case ListKind::Networks:
      return ReadNetworkTarget(text);
    case ListKind::Divider:
      break;
  }
  if (options.Vref) return ReadVout(text, *options.Vref);
  return ParseRatio(text);
}

// No range is applied here. A milli reading comes back without a value but with its message; other
// unreadable text gives a default ValueReading, with no message set here.
ValueReading ReadPartValue(std::string_view text) {
  const ResistanceReading reading = ReadResistance(text);
  if (reading.Problem == ResistanceProblem::Milli) {
    return {std::nullopt,
            QuotedInput(text) + ": a lower-case m would mean milli (write M for mega, k for kilo)"};
  }
  if (reading.Problem != ResistanceProblem::None) return {};
  return {reading.Value, {}};
}

}  // namespace ohmpair
