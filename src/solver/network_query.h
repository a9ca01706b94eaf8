// One query of the network solver: the searches of every allowed shape over the solver's tables.
#pragma once

#include "solver/best_networks.h"
#include "solver/network_solver.h"

namespace ohmpair {

struct SolverTables;

// Offers `best` every network of up to maxResistors (1..4) resistors that
// `shapes` allows and that may be among its answers, fewer resistors first.
// target is positive and finite.
void RunNetworkQuery(double target, const SolverTables& tables, int maxResistors,
                     ShapeFilter shapes, BestNetworks& best);

}  // namespace ohmpair
