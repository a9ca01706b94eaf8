// The result page's command keys, read one at a time, and the step each one leads to.
#pragma once

#include "shell/step.h"

namespace ohmpair {

class Console;
struct ProgramState;

// Waits for one key and keeps it in LastKey. Blocks in the console instead of
// polling, so an idle calculator costs no CPU.
void WaitForKey(Console& console, ProgramState& state);

// One command key: paging, the U ordering switch, or the step that T, N, S
// and Q lead to. Keys that mean nothing are ignored without a sound.
Step KeyLoop(Console& console, ProgramState& state);

}  // namespace ohmpair
