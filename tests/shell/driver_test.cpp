// Start-up letters, the sort step's screen, the speaker over a whole run, colours, and quitting.

#include "shell/driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/memory_console.h"
#include "shell/program_state.h"
#include "shell/session.h"
#include "shell/sort_matches.h"
#include "support/screen_expect.h"

namespace ohmpair {
namespace {

using testing::CellText;
using testing::Session;

std::string ColorRow(const MemoryConsole& console, int row) {
  // Rows count from 1 and are parted by newlines, so row r starts after r - 1 of them. Row 25 has
  // no newline behind it: find returns npos, and substr then cuts the oversized length at the end
  // of the text.
  const std::string all = console.Screen().ColorText();
  std::size_t begin = 0;
  for (int r = 1; r < row; ++r) begin = all.find('\n', begin) + 1;
  return all.substr(begin, all.find('\n', begin) - begin);
}

TEST(StartUp, ReadsTheThreeLettersAnywhere) {
  struct SwitchCase {
    std::string tail;
    bool color;
    bool sort;
    Connection mode;
  };
  // The letters count in either case and inside longer words: SUPER holds U and P, --help holds a
  // p. Without them the program starts with colour off, ordering on and in series mode.
  const std::vector<SwitchCase> cases = {
      {"", false, true, Connection::Series},
      {"cup", true, false, Connection::Parallel},
      {"/p", false, true, Connection::Parallel},
      {"SUPER", false, false, Connection::Parallel},
      {"--help", false, true, Connection::Parallel},
      {"x C", true, true, Connection::Series},
      {"uuu", false, false, Connection::Series},
      {"\xe7\xf5", false, true, Connection::Series},  // not ASCII letters
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE("tail \"" + c.tail + "\"");
    ProgramState state;
    MemoryConsole console;
    StartUp(console, state, c.tail);
    EXPECT_EQ(state.ColorEnabled, c.color);
    EXPECT_EQ(state.SortEnabled, c.sort);
    EXPECT_EQ(state.ConnectionMode, c.mode);
    EXPECT_EQ(console.ColorMode(), c.color);
    // StartUp fills the tables too; finding 820 in entry 12 also pins the counting from 1.
    EXPECT_EQ(state.Tables.E12[12], 820);
  }
}

TEST(StartUp, WithoutOrderingTheCountStaysEmpty) {
  // The u letter turns ordering off, so no count is written and no sort beep sounds. The two S
  // keys go to parallel and back, which repeats the search silently and ends on the series list.
  const Session s("u", {"3\r4700\r", "S", "S"});
  EXPECT_EQ(CellText(s.console.Screen(), 8, 64, 78), " Matches:      ");
  // Recording order: the single value first.
  EXPECT_EQ(CellText(s.console.Screen(), 5, 3, 12), "     4,700");
  EXPECT_EQ(s.console.Tones(), (std::vector<ToneEvent>{{5000, 1}}));
}

TEST(SortMatches, ShowsTheCountAndTheBoxInTheCurrentColour) {
  MemoryConsole console;
  ProgramState state;
  state.Search.MatchCount = 37;
  ResetSortIndex(state.Search.SortIndex);
  // The keys fall from 99 on row 1 to 63 on row 37, so putting the smallest first must turn the
  // index round completely.
  for (int16_t row = 1; row <= 37; ++row) {
    state.Search.Matches[static_cast<std::size_t>(row)].SortKey = static_cast<float>(100 - row);
  }
  // SortMatches is given no colour, so it has to draw with whichever one the console holds.
  console.SetColor(kGreen);
  SortMatches(console, state.Search);
  const ScreenBuffer& screen = console.Screen();
  EXPECT_EQ(CellText(screen, 8, 64, 77), " Matches: 37  ");
  EXPECT_EQ(screen.RowText(12),
            "         \u2554\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550"
            "\u2550\u2550\u2550\u2550\u2557");
  EXPECT_EQ(screen.RowText(13), "         \u2551Sorting...   \u2551");
  EXPECT_EQ(screen.RowText(14),
            "         \u255a\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550"
            "\u2550\u2550\u2550\u2550\u255d");
  EXPECT_EQ(screen.At(13, 11).Color, kGreen);
  EXPECT_EQ(screen.At(8, 64).Color, kGreen);
  EXPECT_EQ(state.Search.SortIndex[1], 37);
  EXPECT_EQ(state.Search.SortIndex[37], 1);
  EXPECT_EQ(console.Tones(), (std::vector<ToneEvent>{{5000, 1}}));
}

TEST(Speaker, BeepsOverAWholeRun) {
  // Paging, the x key and the accepted tolerance 3 make no sound, so the expected list has no
  // entry for them.
  const Session s("",
                  {"7\r", "3\r", "50\r", "4700\r", kKeyPageDown, "U", "U", kKeyPageUp, "x", "Q"});
  EXPECT_TRUE(s.quit);
  const std::vector<ToneEvent> expected = {
      {500, 3},                         // tolerance 7
      {500, 3},                         // target 50
      {5000, 1},                        // target 4,700
      {5000, 1},                        // its sort
      {5000, 1}, {2000, 2},             // U: ordering off
      {5000, 1}, {2000, 2}, {5000, 1},  // U: ordering on, and its sort
  };
  EXPECT_EQ(s.console.Tones(), expected);
}

TEST(Colours, FollowTheColourLetter) {
  const Session s("c", {"3\r4700\r"});
  // Frame grey, result lines green, side panel and headings cyan.
  EXPECT_EQ(ColorRow(s.console, 1), std::string(79, '7'));
  // The digits follow the text of the row: 28 frame cells, Total, four dashes, Error, three
  // dashes, %Error and 28 more frame cells, which makes 79.
  EXPECT_EQ(ColorRow(s.console, 4), std::string(28, '7') + "33333" + "7777" + "33333" + "777" +
                                        "333333" + std::string(28, '7'));
  EXPECT_EQ(ColorRow(s.console, 5),
            "77" + std::string(49, '2') + std::string(12, '7') + "3333333" + std::string(9, '7'));
  // A blank result row is blanked in green as far as column 53.
  EXPECT_EQ(ColorRow(s.console, 16), "77" + std::string(51, '2') + std::string(26, '7'));
  // The label takes 14 cells and the help text 63, hence 77.
  EXPECT_EQ(ColorRow(s.console, 25), std::string(77, '3'));

  const Session bw("", {"3\r4700\r"});
  EXPECT_EQ(bw.console.Screen().ColorText().find_first_not_of("7\n"), std::string::npos);
}

TEST(Colours, NewTargetUsesTheColourLeftCurrent) {
  // After the first page the panel colour is current ...
  const Session paged("c", {"3\r4700\r", "N"});
  // These two cells are the ends of the bottom line that N blanks; row 6, column 10 is the top
  // left corner of the target box.
  EXPECT_EQ(paged.console.Screen().At(25, 1).Color, kCyan);
  EXPECT_EQ(paged.console.Screen().At(25, 79).Color, kCyan);
  EXPECT_EQ(paged.console.Screen().At(6, 10).Color, kCyan);
  // ... after U the result colour, for the bottom line and the target box.
  const Session unordered("c", {"3\r4700\r", "U", "N"});
  EXPECT_EQ(unordered.console.Screen().At(25, 1).Color, kGreen);
  EXPECT_EQ(unordered.console.Screen().At(6, 10).Color, kGreen);
  EXPECT_EQ(unordered.console.Screen().At(7, 20).Color, kGreen);
}

TEST(Quit, ClearsTheScreenInGreyAndEndsWithStatusZero) {
  // The x behind q has to stay in the queue: once the program quits, no further key is read.
  const Session s("c", {"3\r4700\r", "q", "x"});
  EXPECT_TRUE(s.quit);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.console.KeysLeft(), 1U);
  EXPECT_TRUE(ScreenIs(s.console, std::string(25, '\n')));
  EXPECT_EQ(s.console.Screen().ColorText(), std::string(24, '\n'));
}

}  // namespace
}  // namespace ohmpair
