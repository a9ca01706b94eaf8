// Reading one goal of a run as its mode takes it: a target, a ratio or an output voltage.
#pragma once

#include <string_view>

#include "list/run_options.h"
#include "values/parsed.h"

namespace ohmpair {

// One item of a run's input read as the run's mode takes it: a target of
// 99 to 2 Mohm for the pairs, 0.1 ohm to 1 Gohm for networks, a ratio
// (0.25, 1/4) or an output voltage (3.3, 3.3V, 3300mV) with --vref for a
// divider. On failure, Error is the one-line message.
Parsed<double> ReadGoal(const ListOptions& options, std::string_view text);

// An output voltage that a regulator of reference `vref` can be set to.
Parsed<double> ReadVout(std::string_view text, double vref);

}  // namespace ohmpair
