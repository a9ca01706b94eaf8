// The network solvers and divider arms of the last few part lists and options, kept for the calls
// that follow, so that separate calls over the same parts build their tables once.
#pragma once

#include <memory>

#include "solver/divider_arms.h"
#include "solver/network_solver.h"
#include "values/parts.h"

namespace ohmpair::api {

// How many solvers stay kept: each of four-resistor E192 holds tens of
// megabytes of tables, and a program seldom switches among more part sets.
inline constexpr std::size_t kKeptSolvers = 4;

// The solver over the parts of this choice (ChosenParts) with these
// options: a kept one, or one built now and kept in place of the least
// recently used. Keyed by the choice itself, so a kept one costs no part
// list either. Safe from any thread; callers asking for the same one while
// it is built wait for that build instead of making their own. Throws
// std::invalid_argument with ChosenParts' message, what building throws
// (and keeps nothing then), or Cancelled while waiting for another
// thread's build.
std::shared_ptr<const NetworkSolver> KeptSolver(const PartChoice& choice, SolverOptions options);

// How many divider arms stay kept: four-part E96 arms hold some 25 MB.
inline constexpr std::size_t kKeptArms = 2;

// The arms of dividers of up to `resistors` parts (DividerArms) over the
// parts of this choice, kept and shared as KeptSolver keeps solvers, with
// the same refusals.
std::shared_ptr<const DividerArms> KeptArms(const PartChoice& choice, int resistors);

}  // namespace ohmpair::api
