// The calculator's fixed frame and its two entry dialogs, for the tolerance and the target.
#pragma once

#include <string_view>

#include "shell/step.h"

namespace ohmpair {

class Console;
struct ProgramState;

// Row 2 between the banner's borders, columns 3..77.
inline constexpr std::string_view kBannerText =
    "ohmpair  -  closest series and parallel pairs of E96, E48 and E12 resistors";
static_assert(kBannerText.size() == 75);

// The fixed frame: banner box on rows 1..3, the main box on rows 4..24 split
// into the result area and the side panel at column 62.
void DrawFrame(Console& console, const ProgramState& state);

// Reads the tolerance class; names itself again after a rejected entry.
Step AskTolerance(Console& console, ProgramState& state);

// Reads the target in the colour that is current; names itself again after
// a rejected entry.
Step AskTarget(Console& console, ProgramState& state);

}  // namespace ohmpair
