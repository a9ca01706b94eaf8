// A page of match lines in the result area, the column headings and the page label.
#include "shell/result_page.h"

#include <string_view>

#include "console/console.h"
#include "display/number_text.h"
#include "display/result_line.h"
#include "shell/program_state.h"

namespace ohmpair {

namespace {

constexpr int kFirstResultRow = 5;
constexpr int kLastResultRow = 23;
constexpr int kResultColumn = 3;
// A missing match blanks columns 3..53, a little wider than a match line.
constexpr std::string_view kBlankResultLine = "                                                   ";
static_assert(kBlankResultLine.size() == 51);

constexpr std::string_view kFirstPageHelp =
    "Pg-dn,space,enter - next page     T - tol   N - new    Q - quit";
constexpr std::string_view kLaterPageHelp =
    "Pg-dn - next   Pg-up - Previous   T - tol   N - new    Q - quit";
static_assert(kFirstPageHelp.size() == 63 && kLaterPageHelp.size() == 63);

// Pages needed for the given number of lines, a partial page counting whole.
int PagesFor(int lines) { return (lines + PageLines - 1) / PageLines; }

}  // namespace

void ShowResultPage(Console& console, ProgramState& state) {
  console.SetColor(ResultColor(state));
  while (state.PageRow < kLastResultRow) {
    ++state.PageRow;
    console.MoveTo(state.PageRow, kResultColumn);
    console.ShowCursor(false);
    ++state.ListPosition;
    if (state.ListPosition > state.Search.MatchCount) {
      console.Write(kBlankResultLine);
      continue;
    }
    console.Write(
        MatchLineText(state.Search, state.TargetValue, state.ConnectionMode, state.ListPosition));
    console.EndLine();
  }
  state.PageRow = kFirstResultRow - 1;
}

void DrawColumnHeadings(Console& console, const ProgramState& state) {
  console.SetColor(PanelColor(state));
  console.ShowCursor(false);
  console.MoveTo(4, 29);
  console.Write("Total");
  console.MoveTo(4, 38);
  console.Write("Error");
  console.MoveTo(4, 46);
  console.Write("%Error");
}

void DrawPageIndicator(Console& console, const ProgramState& state, PageIndicatorForm form) {
  console.SetColor(PanelColor(state));
  console.MoveTo(25, 1);
  console.ShowCursor(false);
  const double pageCount = PagesFor(state.Search.MatchCount);
  if (form == PageIndicatorForm::FirstPage) {
    console.Write(FormatWithMask("Page 1 of #", {pageCount}));
  } else {
    const double page = PagesFor(state.ListPosition);
    console.Write(FormatWithMask("Page # of #", {page, pageCount}));
  }
  console.BlanksUpTo(14);
  // No line end: on row 25 it would scroll the whole screen.
  console.Write(form == PageIndicatorForm::FirstPage ? kFirstPageHelp : kLaterPageHelp);
}

}  // namespace ohmpair
