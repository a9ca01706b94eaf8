// The line editor behind both dialogs: what each key does to entry and screen, what it reads as.

#include "shell/read_number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/memory_console.h"

namespace ohmpair {
namespace {

// Runs the line editor on an in-memory console and compares the number or text it returns with the
// row and cursor it leaves on screen. Every script is queued before the call and ends with Enter,
// which finishes the entry. The explicit length of 2 here is needed because a string built from
// the bare literal would stop at the leading zero byte and come out empty.
const std::string kF1("\0;", 2);

struct EditCase {
  const char* what;
  std::vector<std::string> keys;  // Enter is added
  double number;
  // Trailing blanks are not part of the row text, so an empty entry expects the prompt without its
  // final space.
  std::string row;  // row 7 as shown afterwards
  // The prompt fills columns 1 to 24, so the entry starts at 25, and "1234" leaves the cursor at
  // 29.
  int cursorColumn;
};

TEST(ReadNumber, EditsTheLineAtTheCursor) {
  const std::string prompt = "          Target value? ";
  const std::vector<EditCase> cases = {
      {"digits", {"1234"}, 1234, prompt + "1234", 29},
      {"backspace", {"12", "\b", "3"}, 13, prompt + "13", 27},
      {"left arrow erases too", {"12", kKeyLeft, "3"}, 13, prompt + "13", 27},
      {"backspace on an empty entry", {"\b", "\b", kKeyLeft, "7"}, 7, prompt + "7", 26},
      {"escape erases all", {"12345", "\x1b"}, 0, "          Target value?", 25},
      {"escape, then more", {"99", "\x1b", "150"}, 150, prompt + "150", 28},
      {"keys without a meaning",
       {"1", kKeyRight, kKeyDelete, kKeyHome, kKeyUp, kF1, "\t", "\x7f", "\x80", "\xfe", "\n", "2"},
       12,
       prompt + "12",
       27},
      {"empty", {}, 0, "          Target value?", 25},
      {"a number and letters", {"4k7"}, 4, prompt + "4k7", 28},
      {"exponent", {"1e3"}, 1000, prompt + "1e3", 28},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryConsole console;
    for (const std::string& key : c.keys) {
      // An extended key must go in whole; QueueKeys would split it into a zero and a scan code,
      // two separate keys.
      if (key.size() == 2 && key[0] == '\0') {
        console.QueueKey(key);
      } else {
        console.QueueKeys(key);
      }
    }
    console.QueueKeys("\r");
    console.MoveTo(7, 11);
    EXPECT_EQ(ReadNumber(console, "Target value", true, false), c.number);
    EXPECT_EQ(console.Screen().RowText(7), c.row);
    EXPECT_EQ(console.Screen().CursorRow(), 7);
    EXPECT_EQ(console.Screen().CursorColumn(), c.cursorColumn);
    // Ignored keys must still be consumed, and nothing may be left after Enter.
    EXPECT_EQ(console.KeysLeft(), 0U);
  }
}

TEST(ReadNumber, EndsTheLineWhenAsked) {
  MemoryConsole console;
  console.QueueKeys("2\r");
  console.MoveTo(17, 31);
  EXPECT_EQ(ReadNumber(console, "", false, true), 2.0);
  EXPECT_EQ(console.Screen().RowText(17), std::string(30, ' ') + "2");
  EXPECT_EQ(console.Screen().CursorRow(), 18);
  EXPECT_EQ(console.Screen().CursorColumn(), 1);
}

TEST(EditLine, StopsAt255Characters) {
  MemoryConsole console;
  console.QueueKeys(std::string(255, '1') + "22\r");
  EXPECT_EQ(EditLine(console), std::string(255, '1'));
  // 3 full rows and 15 columns of the fourth; the extra keys left no mark.
  EXPECT_EQ(console.Screen().RowText(4), std::string(15, '1'));
  EXPECT_EQ(console.Screen().CursorRow(), 4);
  EXPECT_EQ(console.Screen().CursorColumn(), 16);
  // Erasing still works at the limit.
  console.QueueKeys("\b3\r");
  EXPECT_EQ(EditLine(console), "3");
}

TEST(EditLine, ErasesBackAcrossTheRowEnd) {
  MemoryConsole console;
  console.MoveTo(3, 79);
  // From column 79, a and b fill the row and c wraps to row 4. The two backspaces remove c, then
  // b, so the cursor has to climb back to row 3, column 80.
  console.QueueKeys("abc\b\b\r");
  EXPECT_EQ(EditLine(console), "a");
  EXPECT_EQ(console.Screen().RowText(3), std::string(78, ' ') + "a");
  EXPECT_EQ(console.Screen().RowText(4), "");
  EXPECT_EQ(console.Screen().CursorRow(), 3);
  EXPECT_EQ(console.Screen().CursorColumn(), 80);
}

TEST(EditLine, NeverErasesWhatStoodBeforeTheEntry) {
  MemoryConsole console;
  console.Write("keep");
  // Escape already empties the entry, so the three backspaces and the left arrow all meet an empty
  // one, right after "keep".
  console.QueueKeys("12\x1b\b\b\b");
  console.QueueKey(kKeyLeft);
  console.QueueKeys("\r");
  EXPECT_EQ(EditLine(console), "");
  EXPECT_EQ(console.Screen().RowText(1), "keep");
}

}  // namespace
}  // namespace ohmpair
