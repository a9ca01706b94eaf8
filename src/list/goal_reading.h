// Reading one goal of a run as its mode takes it: a target, a ratio, a gain or an output voltage.
#pragma once

#include <string_view>

#include "list/run_options.h"
#include "values/parsed.h"

namespace ohmpair {

// One item of a run's input read as the run's mode takes it: a target of
// 99 to 2 Mohm for the pairs, 0.1 ohm to 1 Gohm for networks, a ratio
// (0.25, 1/4) or an output voltage (3.3, 3.3V, 3300mV) with --vref for a
// divider, a gain or R1/R2 (10, 47/4.7) with --gain and the like. On failure, Error is the one-line
// message.
Parsed<double> ReadGoal(const ListOptions& options, std::string_view text);

// A divider's ratio, a gain or an R1/R2 as the quantity takes it.
Parsed<double> ReadPairGoal(PairQuantity quantity, std::string_view text);

// An output voltage that a regulator of reference `vref` can be set to.
Parsed<double> ReadVout(std::string_view text, double vref);

}  // namespace ohmpair
