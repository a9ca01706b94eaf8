// The calculator's steps, each naming the one that follows it.
#pragma once

namespace ohmpair {

// The driver's four steps; each names the one that follows it.
enum class Step { AskTolerance, AskTarget, RunCalculation, KeyLoop, Quit };

}  // namespace ohmpair
