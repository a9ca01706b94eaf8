// The no-good-network note: the best answer's error against the tolerance, and the totals reached.
#include "report/network_note.h"

#include <cmath>

#include "report/network_output.h"
#include "report/shortest_number.h"
#include "report/text_table.h"

namespace ohmpair {

std::string NoGoodNetworkNote(const NetworkSolver& solver, double target,
                              std::span<const NetworkAnswer> answers, double tolerance) {
  if (answers.empty() || solver.Parts().empty()) return {};
  const double percent = std::fabs(answers.front().ErrorPercent);
  const double tolerancePercent = tolerance * 100;
  if (!(percent > tolerancePercent)) return {};
  // No total lies below the smallest part shared by every resistor, nor
  // above the largest part in each place; the networks closest to goals
  // beyond both are the lowest and the highest there are, whatever shapes
  // the solver allows.
  const auto resistors = static_cast<double>(solver.Options().MaxResistors);
  const std::vector<NetworkAnswer> lowest =
      solver.Solve(solver.Parts().front() / (2 * resistors), 1);
  const std::vector<NetworkAnswer> highest = solver.Solve(solver.Parts().back() * 2 * resistors, 1);
  if (lowest.empty() || highest.empty()) return {};
  return "target " + PlainNumber(target) + " ohms: no network comes within the parts' " +
         GoalNumber(tolerancePercent) + " % (the best is " + PeopleNumber(percent) +
         " % off); the parts reach " + PeopleNumber(lowest.front().Total) + " to " +
         PeopleNumber(highest.front().Total) + " ohms with " + NetworkKindText(solver.Options());
}

}  // namespace ohmpair
