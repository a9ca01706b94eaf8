// The screen buffer: wrapping, scrolling, blanks, erasing, clamping, and its text in UTF-8.
#include "console/screen_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace ohmpair {
namespace {

// The count must not be negative, since the cast would turn it into an enormous length.
std::string Repeat(char ch, int count) { return std::string(static_cast<std::size_t>(count), ch); }

TEST(ScreenBufferTest, WriteAdvancesAndWrapsAfterColumn80) {
  ScreenBuffer screen;
  screen.MoveTo(3, 75);
  screen.Write("abcdef");  // columns 75..80, then the next row
  // RowText keeps leading blanks, so columns 1 to 74 appear as 74 spaces before the text.
  EXPECT_EQ(screen.RowText(3), Repeat(' ', 74) + "abcdef");
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorColumn(), 1);
  screen.Write("gh");
  EXPECT_EQ(screen.RowText(4), "gh");
  EXPECT_EQ(screen.CursorColumn(), 3);
  EXPECT_EQ(screen.ScrollCount(), 0);
}

TEST(ScreenBufferTest, BottomRowUpToColumn79NeverScrolls) {
  ScreenBuffer screen;
  screen.MoveTo(25, 1);
  // Stopping at 79 characters leaves the cursor on column 80. One more character would fill that
  // column, wrap off the bottom row and scroll.
  screen.Write(Repeat('x', 79));
  EXPECT_EQ(screen.ScrollCount(), 0);
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorColumn(), 80);
  EXPECT_EQ(screen.RowText(25), Repeat('x', 79));
}

TEST(ScreenBufferTest, OutputPastRow25ScrollsAndCounts) {
  ScreenBuffer screen;
  screen.MoveTo(1, 1);
  screen.Write("top");
  screen.MoveTo(25, 1);
  screen.Write("bottom");
  // Set after the writing and before the line end, so that colour 3 can only reach row 25 through
  // the scroll's blank fill.
  screen.SetColor(3);
  screen.EndLine();  // on row 25: scrolls
  EXPECT_EQ(screen.ScrollCount(), 1);
  // The text from row 1 has left the screen, and "bottom" has moved up one row.
  EXPECT_EQ(screen.RowText(1), "");
  EXPECT_EQ(screen.RowText(24), "bottom");
  EXPECT_EQ(screen.RowText(25), "");
  EXPECT_EQ(screen.At(25, 1).Color, 3);  // the new row is blank in the current colour
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorColumn(), 1);

  screen.MoveTo(25, 80);
  screen.Write("z");  // the wrap off column 80 of row 25 scrolls as well
  EXPECT_EQ(screen.ScrollCount(), 2);
  // The z was written on row 25, but the scroll it caused carried it up to row 24 at once.
  EXPECT_EQ(screen.RowText(24), Repeat(' ', 79) + "z");

  screen.MoveTo(24, 5);
  screen.EndLine();  // above the bottom row a line end only moves down
  EXPECT_EQ(screen.ScrollCount(), 2);
  EXPECT_EQ(screen.CursorRow(), 25);
}

TEST(ScreenBufferTest, BlanksUpToFillsThroughTheColumnInTheCurrentColour) {
  struct Case {
    int from;
    int upTo;
    std::string row;
    int cursorColumn;
  };
  const Case cases[] = {
      {3, 6, "ab....xxxx", 7},  // columns 3 to 6 inclusive
      {6, 6, "abxxx.xxxx", 7},  // just the cursor's own column
      {7, 6, "abxxxxxxxx", 7},  // already past: nothing
      {10, 1, "abxxxxxxxx", 10},
  };
  for (const Case& c : cases) {
    ScreenBuffer screen;
    // Each case starts from "abxxxxxxxx" in the starting colour, so cells that BlanksUpTo leaves
    // alone keep their letters.
    screen.Write("ab" + Repeat('x', 8));
    screen.SetColor(2);
    screen.MoveTo(1, c.from);
    screen.BlanksUpTo(c.upTo);
    std::string row;
    for (int column = 1; column <= 10; ++column) {
      const Cell& cell = screen.At(1, column);
      // A dot stands for a cell that is both blank and in colour 2. A blank written in another
      // colour would stay a space and fail the comparison, so one string checks both character and
      // colour.
      row += cell.Ch == ' ' && cell.Color == 2 ? '.' : static_cast<char>(cell.Ch);
    }
    EXPECT_EQ(row, c.row) << "from " << c.from << " up to " << c.upTo;
    EXPECT_EQ(screen.CursorColumn(), c.cursorColumn) << "from " << c.from << " up to " << c.upTo;
  }
}

TEST(ScreenBufferTest, EraseBackStepsBackBlanksAndStaysThere) {
  ScreenBuffer screen;
  screen.MoveTo(4, 78);
  screen.Write("xyz");  // columns 78..80; cursor wraps to row 5, column 1
  screen.Write("w");
  // The text was written before this colour change, so finding colour 3 in an erased cell shows
  // that EraseBack paints with the current colour.
  screen.SetColor(3);
  screen.EraseBack();  // the w
  EXPECT_EQ(screen.RowText(5), "");
  EXPECT_EQ(screen.CursorRow(), 5);
  EXPECT_EQ(screen.CursorColumn(), 1);
  // The cursor is now at row 5, column 1, so this step crosses the row boundary and blanks the z
  // at row 4, column 80.
  screen.EraseBack();  // from column 1 to column 80 of the row above
  EXPECT_EQ(screen.RowText(4), Repeat(' ', 77) + "xy");
  EXPECT_EQ(screen.At(4, 80).Color, 3);
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorColumn(), 80);

  screen.MoveTo(1, 1);
  screen.Write("q");
  screen.MoveTo(1, 1);
  // The q under the cursor shows that EraseBack changes nothing here: it neither moves nor blanks
  // the cell it stands on.
  screen.EraseBack();  // nothing above row 1
  EXPECT_EQ(screen.RowText(1), "q");
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(ScreenBufferTest, ClearBlanksInTheCurrentColourAndHomes) {
  ScreenBuffer screen;
  screen.MoveTo(12, 40);
  screen.Write("text");
  screen.SetColor(3);
  screen.Clear();
  // Text joins 25 rows with a newline between rows and none after the last, so an empty screen is
  // 24 newlines.
  EXPECT_EQ(screen.Text(), Repeat('\n', 24));
  // Text carries no colour, so the far corner cell is checked directly to show the fill reaches
  // the last cell.
  EXPECT_EQ(screen.At(25, 80), (Cell{' ', 3}));
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(ScreenBufferTest, MoveToClampsToTheScreen) {
  ScreenBuffer screen;
  screen.MoveTo(0, 0);
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
  // Row and column are clamped separately: 30 becomes 25 and 99 becomes 80.
  screen.MoveTo(30, 99);
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorColumn(), 80);
}

TEST(ScreenBufferTest, TextShowsBoxDrawingAsUtf8AndTrimsTrailingBlanks) {
  ScreenBuffer screen;
  screen.MoveTo(2, 2);
  // The bytes are code page 437 codes, one per cell. The two blanks at the end are there to be
  // trimmed.
  screen.Write("\xC9\xCD\xBB  ");
  screen.MoveTo(3, 1);
  // The literal is split because a hex escape takes in every hex digit after it, and the A would
  // otherwise become part of the code.
  screen.Write(
      " \xB3"
      "A b");
  EXPECT_EQ(screen.RowText(2), " ╔═╗");
  EXPECT_EQ(screen.RowText(3), " │A b");
  const std::string text = screen.Text();
  // The first newline ends the empty row 1. With the one after row 2 and the 22 for the rest, that
  // makes 24.
  EXPECT_EQ(text, "\n ╔═╗\n │A b" + Repeat('\n', 22));
}

TEST(ScreenBufferTest, ColorTextKeepsColouredBlanksAndMarksHighColours) {
  ScreenBuffer screen;
  screen.SetColor(2);
  screen.Write("ab");
  screen.SetColor(3);
  screen.Write("  ");  // blank but coloured: kept
  screen.SetColor(7);
  screen.Write("  ");  // blank in colour 7: trimmed
  screen.MoveTo(2, 1);
  screen.SetColor(12);
  screen.Write("x");
  // Each cell shows its colour as a digit: two cells in 2, then two blanks in 3. Colour 12 has no
  // single digit and appears as a question mark.
  EXPECT_EQ(screen.ColorText(), "2233\n?" + Repeat('\n', 23));
}

TEST(Cp437Test, FrameCharactersMapToUnicodeBoxDrawing) {
  const struct {
    uint8_t code;
    const char* utf8;
  } cases[] = {
      {201, "╔"}, {205, "═"}, {187, "╗"}, {186, "║"}, {200, "╚"}, {188, "╝"}, {218, "┌"},
      {196, "─"}, {194, "┬"}, {191, "┐"}, {179, "│"}, {192, "└"}, {193, "┴"}, {217, "┘"},
      {'A', "A"}, {' ', " "}, {'~', "~"}, {176, "░"}, {219, "█"}, {223, "▀"}, {130, "é"},
  };
  // The code is widened to int so that a failure prints a number; a uint8_t would be streamed as a
  // character.
  for (const auto& c : cases) EXPECT_EQ(Cp437ToUtf8(c.code), c.utf8) << int{c.code};
}

TEST(Cp437Test, AsciiStandInsArePrintableAndKeepBoxShapes) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
  for (int code = 0; code < 256; ++code) {
    const char ch = Cp437ToAscii(static_cast<uint8_t>(code));
    EXPECT_TRUE(ch >= ' ' && ch <= '~') << code;
    if (code >= ' ' && code <= '~') {
      EXPECT_EQ(ch, code);
    }
  }
  EXPECT_EQ(Cp437ToAscii(196), '-');
  EXPECT_EQ(Cp437ToAscii(205), '=');
  EXPECT_EQ(Cp437ToAscii(179), '|');
  EXPECT_EQ(Cp437ToAscii(186), '|');
  for (uint8_t corner : {201, 187, 200, 188, 218, 194, 191, 192, 193, 217}) {
    EXPECT_EQ(Cp437ToAscii(corner), '+') << int{corner};
  }
}

}  // namespace
}  // namespace ohmpair
