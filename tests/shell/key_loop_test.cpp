// The command keys: paging, the page label, the keys that lead back into the driver or do nothing.
// All on a list of known length, the paging arithmetic included.

#include "shell/key_loop.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/memory_console.h"
#include "search/match_table.h"
#include "shell/program_state.h"
#include "shell/result_page.h"
#include "shell/session.h"

namespace ohmpair {
namespace {

// Both help texts are 63 characters long, so either one covers the other completely when row 25 is
// rewritten.
constexpr std::string_view kFirstHelp =
    "Pg-dn,space,enter - next page     T - tol   N - new    Q - quit";
constexpr std::string_view kLaterHelp =
    "Pg-dn - next   Pg-up - Previous   T - tol   N - new    Q - quit";

// A list whose position p (in recording order) shows the single value 100 + p
// ohms, so the first column of a row tells which position it holds.
struct NumberedList {
  MemoryConsole console;
  ProgramState state;

  // Takes the place of the driver's search and sort: the index is reset to recording order, a page
  // is shown and the first label drawn. That leaves ListPosition at 19, the last position of page
  // 1.
  explicit NumberedList(int16_t count) {
    state.TargetValue = 1000.0;
    state.SortEnabled = true;
    state.Search.MatchCount = count;
    ResetSortIndex(state.Search.SortIndex);
    for (int16_t row = 1; row <= count; ++row) {
      state.Search.Matches[static_cast<std::size_t>(row)].FirstMantissa =
          static_cast<int16_t>(100 + row);
    }
    state.PageRow = 4;
    ShowResultPage(console, state);
    DrawPageIndicator(console, state, PageIndicatorForm::FirstPage);
  }

  // A KeyLoop call handles one key, and the loop repeats it until the queue is empty, which the
  // console reports by throwing KeysExhausted. A key that leads elsewhere ends the loop too, and
  // its step is dropped.
  void Press(std::initializer_list<std::string_view> keys) {
    testing::Type(console, keys);
    try {
      while (KeyLoop(console, state) == Step::KeyLoop) {
      }
    } catch (const KeysExhausted&) {
    }
  }

  // The list position shown on a screen row, 0 for a blank row.
  int PositionOnRow(int row) const {
    // The lists here hold at most 50 rows, so the values stay below 1,000 and stoi meets no
    // thousands comma.
    const std::string first = testing::CellText(console.Screen(), row, 3, 12);
    return first.find_first_not_of(' ') == std::string::npos ? 0 : std::stoi(first) - 100;
  }
};

struct PagingCase {
  const char* what;
  int16_t count;
  std::vector<std::string> keys;
  int16_t listPosition;
  std::string label;  // row 25 before the help text
  std::string_view help;
  int topPosition;     // shown on row 5
  int bottomPosition;  // shown on row 23, 0 when blank
};

TEST(KeyLoop, PagesThroughTheList) {
  const std::string down = kKeyPageDown;
  const std::string up = kKeyPageUp;
  // ListPosition is the last position of the shown page, counted in whole pages of 19 rows, so it
  // may exceed the list: 25 rows give 19, then 38. Next does nothing once the position has reached
  // the count. Previous takes the smaller of position and count, subtracts 38, stops at 0 and
  // shows 19 rows from there: 31 - 38 is held at 0, so page 1 appears. U returns to the top
  // without touching the label.
  const std::vector<PagingCase> cases = {
      {"empty list, next", 0, {down}, 19, "Page 1 of 0   ", kFirstHelp, 0, 0},
      {"empty list, previous", 0, {up}, 19, "Page 1 of 0   ", kLaterHelp, 0, 0},
      {"25, next", 25, {down}, 38, "Page 2 of 2   ", kLaterHelp, 20, 0},
      {"25, next on the last page", 25, {down, down}, 38, "Page 2 of 2   ", kLaterHelp, 20, 0},
      {"25, next and back", 25, {down, up}, 19, "Page 1 of 2   ", kLaterHelp, 1, 19},
      {"25, previous on page 1", 25, {up}, 19, "Page 1 of 2   ", kLaterHelp, 1, 19},
      {"space", 25, {" "}, 38, "Page 2 of 2   ", kLaterHelp, 20, 0},
      {"Enter", 25, {"\r"}, 38, "Page 2 of 2   ", kLaterHelp, 20, 0},
      {"19 fill one page", 19, {down}, 19, "Page 1 of 1   ", kFirstHelp, 1, 19},
      {"50, to the end", 50, {down, down}, 57, "Page 3 of 3   ", kLaterHelp, 39, 0},
      // From the end the count caps the position first: 50 - 38 = 12.
      {"50, back from the end", 50, {down, down, up}, 31, "Page 2 of 3   ", kLaterHelp, 13, 31},
      {"50, back twice", 50, {down, down, up, up}, 19, "Page 1 of 3   ", kLaterHelp, 1, 19},
      {"50, U on page 3", 50, {down, down, "U"}, 19, "Page 3 of 3   ", kLaterHelp, 1, 19},
      {"50, next after U", 50, {down, down, "u", down}, 38, "Page 2 of 3   ", kLaterHelp, 20, 38},
  };
  for (const PagingCase& c : cases) {
    SCOPED_TRACE(c.what);
    NumberedList list(c.count);
    // Keys go in one at a time, so the position must survive in the state between separate runs of
    // the loop.
    for (const std::string& key : c.keys) list.Press({key});
    EXPECT_EQ(list.state.ListPosition, c.listPosition);
    EXPECT_EQ(list.console.Screen().RowText(25), c.label + std::string(c.help));
    EXPECT_EQ(list.PositionOnRow(5), c.topPosition);
    EXPECT_EQ(list.PositionOnRow(23), c.bottomPosition);
    EXPECT_EQ(list.console.Screen().ScrollCount(), 0);
  }
}

TEST(KeyLoop, IgnoresKeysWithoutAMeaning) {
  NumberedList list(25);
  const std::string before = list.console.Screen().Text();
  // F1 arrives as a NUL and a second character. The explicit length keeps the NUL, which would
  // otherwise end the literal and leave an empty string.
  list.Press({"H", "h", "x", "1", "\t", "\x1b", "\b", kKeyUp, kKeyDown, kKeyLeft, kKeyRight,
              kKeyHome, kKeyEnd, kKeyDelete, std::string("\0;", 2) /* F1 */});
  EXPECT_EQ(list.console.Screen().Text(), before);
  EXPECT_EQ(list.state.ListPosition, 19);
  EXPECT_TRUE(list.console.Tones().empty());
  // An empty queue shows that the keys were read and dropped, not left waiting.
  EXPECT_EQ(list.console.KeysLeft(), 0U);
}

TEST(KeyLoop, LeadsBackIntoTheDriver) {
  struct StepCase {
    std::string key;
    Step next;
  };
  const std::vector<StepCase> cases = {
      {"T", Step::AskTolerance}, {"t", Step::AskTolerance},   {"N", Step::AskTarget},
      {"n", Step::AskTarget},    {"S", Step::RunCalculation}, {"s", Step::RunCalculation},
      {"Q", Step::Quit},         {"q", Step::Quit},           {" ", Step::KeyLoop},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE("key " + c.key);
    NumberedList list(5);
    // KeyLoop is called directly, because Press would discard the returned step. Space is dealt
    // with inside the loop, so its step is KeyLoop again.
    list.console.QueueKeys(c.key);
    EXPECT_EQ(KeyLoop(list.console, list.state), c.next);
    EXPECT_EQ(list.state.LastKey, c.key);
  }
}

TEST(KeyLoop, SwapsTheConnectionEachTime) {
  NumberedList list(5);
  // Two keys are queued, and each of the two calls below takes one of them.
  list.console.QueueKeys("Ss");
  KeyLoop(list.console, list.state);
  EXPECT_EQ(list.state.ConnectionMode, Connection::Parallel);
  KeyLoop(list.console, list.state);
  EXPECT_EQ(list.state.ConnectionMode, Connection::Series);
}

TEST(KeyLoop, UnorderingSoundsTwoTonesAndOrderingAThird) {
  NumberedList list(3);
  // Stored errors that reverse the recording order.
  list.state.Search.Matches[1].SortKey = 3.0F;
  list.state.Search.Matches[2].SortKey = 2.0F;
  list.state.Search.Matches[3].SortKey = 1.0F;
  // Ordering starts off, so the first U switches it on and sorts: row 3 has the smallest key and
  // comes to the top. The second U goes back to recording order and adds two tones without a sort,
  // 3 + 2 = 5.
  list.state.SortEnabled = false;
  list.Press({"U"});
  EXPECT_TRUE(list.state.SortEnabled);
  EXPECT_EQ(list.PositionOnRow(5), 3);
  EXPECT_EQ(list.console.Tones(), (std::vector<ToneEvent>{{5000, 1}, {2000, 2}, {5000, 1}}));
  list.Press({"U"});
  EXPECT_FALSE(list.state.SortEnabled);
  EXPECT_EQ(list.PositionOnRow(5), 1);
  EXPECT_EQ(list.console.Tones().size(), 5U);
}

}  // namespace
}  // namespace ohmpair
