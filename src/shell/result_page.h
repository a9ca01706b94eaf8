// The result page: a page of match lines, the column headings, the page label on row 25.
#pragma once

namespace ohmpair {

class Console;
struct ProgramState;

// Draws list positions ListPosition+1 .. ListPosition+PageLines on rows 5..23
// in ResultColor, one match line per row and blanks past MatchCount. Advances
// ListPosition by PageLines whatever the count, so the caller pages by
// adjusting it beforehand. Leaves PageRow at 4 and ResultColor current.
void ShowResultPage(Console& console, ProgramState& state);

// "Total", "Error" and "%Error" over the frame's top border, in PanelColor.
void DrawColumnHeadings(Console& console, const ProgramState& state);

// The first page of a new list offers Page Down, space and Enter; later pages
// offer Page Down and Page Up.
enum class PageIndicatorForm { FirstPage, LaterPage };

// Row 25: the page label for the page just drawn and the key help, in
// PanelColor, which stays current.
void DrawPageIndicator(Console& console, const ProgramState& state, PageIndicatorForm form);

}  // namespace ohmpair
