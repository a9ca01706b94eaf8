// What the network and divider modes take from ohmpair-list's options, in the solvers' terms.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "list/run_options.h"
#include "solver/divider.h"
#include "solver/network_band.h"
#include "solver/network_solver.h"
#include "values/parsed.h"
#include "values/parts.h"

namespace ohmpair {

// What the exact modes take from the options, in the solvers' own terms:
// the path from the command line to a solver call, kept apart from the
// writing so another front end can walk it too.

// The series the exact modes choose from when none is given: the
// calculator's E48 for networks, E96 for dividers (feedback dividers are
// mostly built from 1 % parts).
SeriesUnion ExactSeries(const ListOptions& options);

// The series (ExactSeries), range and exclusions as the library's part
// choice; a values file is left for ListParts to read.
PartChoice ListPartChoice(const ListOptions& options);

// The parts: the values file or the series, within the range (1 ohm to
// 10 Mohm unless --range narrows it), less the exclusions; ascending and
// each value once, with the file's quantities (--each-once counting a line
// without one as one part) and tolerances. `unmatched` receives exclusions
// that matched no part.
Parsed<PartList> ListParts(const ListOptions& options, std::vector<double>* unmatched = nullptr);

// A refusal of the part list, led by the values file's name when there is
// one ("stock.txt: no part value lies within ..."), as it is the file's fault.
std::string PartsRefusal(const ListOptions& options, const std::string& error);

// The networks asked for: up to --resistors (2 unless given), every shape
// unless --series-only or --parallel.
SolverOptions NetworkSettings(const ListOptions& options);

// The tolerances of the networks' bands over the parts ListParts gives:
// ChosenPartTolerances with --tolerance, else the class's with --class, as
// the one given (a values file's lines their own, it filling in).
BandTolerances NetworkTolerances(const ListOptions& options, const PartList& parts);

// --rank, nominal unless given.
NetworkRank NetworkRanking(const ListOptions& options);

// How many answers: --best, or 10.
std::size_t BestCount(const ListOptions& options);

// R1 + R2 (1k to 1M unless --total) and, with --r2, the bottom resistor.
DividerBounds DividerBoundsOf(const ListOptions& options);

// --tolerance; else the tolerance of the class a --class named (0.1, 1
// or 5 %); else the widest IEC tolerance of the series. For a values file
// see DividerPartTolerances.
double DividerTolerance(const ListOptions& options);

// What a network's best answer is held to for the note that it is no
// good: --tolerance, else the class's tolerance, else the series' IEC one
// (a union's widest); none for a values file without --tolerance, whose
// parts promise none.
std::optional<double> NetworkTolerance(const ListOptions& options);
// With a values file, each part's tolerance: its line's own, else
// --tolerance (which fills in, never overrides, since a line speaks of its
// part); refused when a part is left with none. Empty without a file.
Parsed<std::vector<double>> DividerPartTolerances(const ListOptions& options,
                                                  const PartList& parts);

// The goal of one divider input: a ratio, or with --vref an output voltage.
DividerGoal DividerGoalOf(const ListOptions& options, double input);

// For headers: "E24+E96, 10R to 1M" or "parts.txt, 1R to 10M", with
// " less 2 excluded" when --exclude removed some.
std::string PartsDescription(const ListOptions& options, std::size_t excluded);

}  // namespace ohmpair
