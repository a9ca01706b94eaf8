// The calculator's driver: start-up from the command-line letters, calculations, the loop.
#pragma once

#include <string_view>

#include "shell/step.h"

namespace ohmpair {

class Console;
struct ProgramState;

// The command-line letters: C anywhere turns colour on, U turns the ordering
// off, P starts in parallel mode. Case, order and everything else are
// ignored, so a letter inside any word counts.
void ReadSwitches(ProgramState& state, std::string_view commandTail);

// Switches, text mode, preferred tables and the frame.
void StartUp(Console& console, ProgramState& state, std::string_view commandTail);

// One search for the current target, class and mode, ordered when sorting is
// on, shown from its first page.
Step RunCalculation(Console& console, ProgramState& state);

// Start-up, then the step loop until Q. Returns the exit status.
int RunProgram(Console& console, ProgramState& state, std::string_view commandTail);

}  // namespace ohmpair
