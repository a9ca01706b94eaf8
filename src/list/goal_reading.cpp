// Reading one goal of a run as its mode takes it: a target, a ratio, a gain or an output voltage.
#include "list/goal_reading.h"

#include "solver/divider.h"
#include "values/divider_text.h"
#include "values/quoted_text.h"
#include "values/target_text.h"

namespace ohmpair {

// The divider goal is worked out purely as a check and then dropped: the caller gets the voltage
// back, not the ratio. ParseVoltage's own error passes through unchanged, while a refusal by
// RegulatorGoal is given the quoted input in front.
Parsed<double> ReadVout(std::string_view text, double vref) {
  const Parsed<double> vout = ParseVoltage(text);
  if (!vout.Ok()) return vout;
  const Parsed<DividerGoal> goal = RegulatorGoal(vout.Value, vref);
  if (!goal.Ok()) return Parsed<double>::Bad("output " + QuotedInput(text) + ": " + goal.Error);
  return vout;
}

Parsed<double> ReadPairGoal(PairQuantity quantity, std::string_view text) {
  switch (quantity) {
    case PairQuantity::DividerRatio:
      // Leaves the switch for ParseRatio below, which also takes a value outside the enumerators,
      // so each path returns.
      break;
    case PairQuantity::Gain:
      return ParseGain(text, false);
    case PairQuantity::InvertingGain:
      return ParseGain(text, true);
    case PairQuantity::R1OverR2:
      return ParseResistorRatio(text);
  }
  return ParseRatio(text);
}

Parsed<double> ReadGoal(const ListOptions& options, std::string_view text) {
  switch (options.Kind) {
    case ListKind::Pairs:
      return ReadPairTarget(text);
    case ListKind::Networks:
      return ReadNetworkTarget(text);
    case ListKind::Divider:
      break;
  }
  // A reference is looked at before the quantity: with it, 3.3 is read as volts and
  // options.Quantity plays no part.
  if (options.Vref) return ReadVout(text, *options.Vref);
  return ReadPairGoal(options.Quantity, text);
}

}  // namespace ohmpair
