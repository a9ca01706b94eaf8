// The note for a network target that no network of the parts reaches within their tolerance.
#pragma once

#include <span>
#include <string>

#include "solver/network_solver.h"

namespace ohmpair {

// One line when even the best of `answers` (best first, as the solver gave
// them for `target`) is further off than `tolerance` (a fraction), naming
// the lowest and highest total any network the solver allows reaches;
// empty when the best answer is good.
std::string NoGoodNetworkNote(const NetworkSolver& solver, double target,
                              std::span<const NetworkAnswer> answers, double tolerance);

}  // namespace ohmpair
