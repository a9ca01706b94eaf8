// The web module's one question and answer, as JSON text in and out.
// Request fields as the command line takes them in, ohmpair-list's own bytes out.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "solver/divider_arms.h"
#include "solver/network_solver.h"

namespace ohmpair {

// Field name to its text; "" or absent = not given. Booleans arrive as
// "true" or "".
using WebRequest = std::map<std::string, std::string>;

// The last network solver the module built, kept for the next question:
// its tables take milliseconds to build (a four-resistor E192 set about a
// hundred), while a target typed key by key asks of the same parts each
// time.
struct KeptNetworkSolver {
  std::vector<double> Parts;
  std::vector<uint32_t> Quantities;
  SolverOptions Options;
  std::optional<NetworkSolver> Solver;
};

// The arms of the last divider of network arms, kept as the solver is:
// four parts over E96 take milliseconds to tabulate.
struct KeptDividerArms {
  std::vector<double> Parts;
  int Resistors = 0;
  std::shared_ptr<const DividerArms> Arms;
};

// All the module keeps between questions.
struct WebKept {
  KeptNetworkSolver Network;
  KeptDividerArms Arms;
};

// {"ok":true,"header","answers","tolerance","csv","json","text"[,"warning"][,"note"]} or
// {"ok":false,"field","message"}: the field at fault and the words
// ohmpair-list prints after "ohmpair-list: " for the same arguments. A
// values file comes as its text ("values"), named "values_name" ("values"
// when not given) where ohmpair-list would name the file.
// "warning" and "note" are the lines ohmpair-list would print on stderr
// beside the answers: exclusions that matched no part, and that no answer
// comes within the parts' tolerance.
std::string SolveWebRequest(const WebRequest& request, WebKept& kept);

// The defaults per mode, and the series names, as JSON.
std::string WebDefaults();
std::string WebSeriesNames();

}  // namespace ohmpair
