// The fixed frame drawn, and the tolerance and target dialogs with their checks and beeps.
#include "shell/frame_dialogs.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "display/number_text.h"
#include "display/typed_number.h"
#include "shell/draw_helpers.h"
#include "shell/program_state.h"
#include "shell/read_number.h"
#include "values/target_range.h"
#include "values/tolerance_class.h"

namespace ohmpair {

namespace {

constexpr std::size_t kPanelPercentWidth = 4;

void RejectBeep(Console& console) { console.Tone(500, 3); }

}  // namespace

// StartUp calls this once; later steps write over parts of the frame and do not redraw it, so
// their text has to stay inside the borders.
void DrawFrame(Console& console, const ProgramState& state) {
  console.Clear();
  console.SetColor(FrameColor(state));
  console.MoveTo(1, 1);
  // 77 bars and two corners make 79 columns, the same width as the main box below: 1 + 60 + 1 + 16
  // + 1.
  console.Write(BoxEdge(box::kDoubleTopLeft, box::kDoubleHorizontal, 77, box::kDoubleTopRight));
  console.MoveTo(2, 1);
  console.Write(BoxChars(box::kDoubleVertical));
  console.BlanksUpTo(78);
  console.Write(BoxChars(box::kDoubleVertical));
  console.MoveTo(3, 1);
  console.Write(
      BoxEdge(box::kDoubleBottomLeft, box::kDoubleHorizontal, 77, box::kDoubleBottomRight));
  console.MoveTo(2, 3);
  console.Write(kBannerText);

  console.MoveTo(4, 1);
  console.Write(BoxEdge(box::kTopLeft, box::kHorizontal, 60, box::kTopJoint));
  console.Write(BoxChars(box::kHorizontal, 16) + BoxChars(box::kTopRight));
  console.EndLine();
  // These 19 rows match PageLines, one for each match line. Each line end leads to the next row,
  // so the bottom border falls on row 24 without a MoveTo.
  for (int row = 5; row <= 23; ++row) {
    console.Write(BoxChars(box::kVertical));
    console.BlanksUpTo(61);
    console.Write(BoxChars(box::kVertical));
    console.BlanksUpTo(78);
    console.Write(BoxChars(box::kVertical));
    console.EndLine();
  }
  // No line end after the bottom border, or the screen would move up.
  console.Write(BoxEdge(box::kBottomLeft, box::kHorizontal, 60, box::kBottomJoint));
  console.Write(BoxChars(box::kHorizontal, 16) + BoxChars(box::kBottomRight));
}

// Returning its own step after a bad entry makes the driver draw the box again and ask afresh.
Step AskTolerance(Console& console, ProgramState& state) {
  console.SetColor(PanelColor(state));
  console.MoveTo(16, 10);
  console.Write(BoxEdge(box::kDoubleTopLeft, box::kDoubleHorizontal, 22, box::kDoubleTopRight));
  DoubleBoxRow(console, 17, 10, "Resistor Tolerance:", 33);
  DoubleBoxRow(console, 18, 10, " 1 - .1% ", 33);
  DoubleBoxRow(console, 19, 10, " 2 -  1%", 33);
  DoubleBoxRow(console, 20, 10, " 3 -  5%   ", 33);
  console.MoveTo(21, 10);
  console.Write(
      BoxEdge(box::kDoubleBottomLeft, box::kDoubleHorizontal, 22, box::kDoubleBottomRight));

  console.MoveTo(17, 31);
  console.ShowCursor(true);
  const auto choice = RoundToChoice(ReadNumber(console, "", false, true));
  // Two checks in a row: the entry must round to a choice, and that choice must number a class.
  // Failing either leaves an empty optional.
  const auto toleranceClass = choice ? ToleranceClassNumbered(*choice) : std::nullopt;
  if (!toleranceClass) {
    RejectBeep(console);
    return Step::AskTolerance;
  }
  // Stored only after both checks, so a rejected entry leaves the earlier class in force.
  state.ToleranceChoice = toleranceClass;

  WriteAt(console, 10, 64, "Resistor");
  WriteAt(console, 11, 64, "tolerance: ");
  // Always the four columns "0.1%" takes, so a later, shorter class wipes
  // it; the shorter ones centred: " 1% ".
  const std::string_view percent = ClassPercentText(*toleranceClass);
  // The label ends at column 74, so the four columns fill 75 to 78, right up to the border at 79.
  // For "1%" the margin is (4 - 2) / 2 = 1, with 4 - 2 - 1 = 1 blank after it; "0.1%" gets none.
  // The sizes are unsigned, so a text longer than four would wrap round.
  const std::size_t margin = (kPanelPercentWidth - percent.size()) / 2;
  console.Write(std::string(margin, ' ') + std::string(percent) +
                std::string(kPanelPercentWidth - percent.size() - margin, ' '));
  return Step::AskTarget;
}

Step AskTarget(Console& console, ProgramState& state) {
  // Its blanks wipe an earlier entry.
  OneRowDoubleBox(console, 6, 10, 25);

  console.MoveTo(7, 11);
  console.ShowCursor(true);
  // Overwrites the previous target before the check, so the value may be relied on only once this
  // step has returned RunCalculation.
  state.TargetValue = ReadNumber(console, "Target value", true, false);
  console.ShowCursor(false);
  // Both limits are valid targets.
  if (!(state.TargetValue >= kLowestTarget && state.TargetValue <= kHighestTarget)) {
    RejectBeep(console);
    return Step::AskTarget;
  }

  WriteAt(console, 5, 64, "Target:");
  WriteAt(console, 6, 64, FormatWithMask("########,.", {state.TargetValue}));
  console.Tone(5000, 1);
  // The S key goes straight to that step with the stored target, without passing through this
  // check again.
  return Step::RunCalculation;
}

}  // namespace ohmpair
