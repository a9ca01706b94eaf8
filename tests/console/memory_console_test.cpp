// The in-memory console: keys in the order queued, then run out; drawing, tones and mode.
#include "console/memory_console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ohmpair {
namespace {

TEST(MemoryConsoleTest, KeysComeOutInTheOrderQueuedThenRunOut) {
  MemoryConsole console;
  EXPECT_FALSE(console.KeyWaiting());
  console.QueueKeys("1\r");
  console.QueueKey(kKeyPageDown);
  console.QueueKeys("q");
  // Page Down counts as one key although its text is two bytes, so "1", "\r", Page Down and "q"
  // make four.
  EXPECT_EQ(console.KeysLeft(), 4U);

  std::vector<std::string> read;
  while (console.KeyWaiting()) read.push_back(console.ReadKey());
  // The explicit length 2 keeps the leading zero byte; built from a bare literal, the string would
  // end there and be empty.
  EXPECT_EQ(read, (std::vector<std::string>{"1", "\r", std::string("\0\x51", 2), "q"}));
  EXPECT_THROW(console.ReadKey(), KeysExhausted);
}

TEST(MemoryConsoleTest, QueueKeysTakesEveryByteAsOneKeyEvenCodeZero) {
  MemoryConsole console;
  // These are the same two bytes as the Page Down text above, but QueueKeys splits them into two
  // keys. QueueKey is the call that keeps a two-byte key whole.
  console.QueueKeys(std::string("\0Q", 2));
  EXPECT_EQ(console.ReadKey(), std::string(1, '\0'));
  EXPECT_EQ(console.ReadKey(), "Q");
}

TEST(MemoryConsoleTest, DrawsThroughTheConsoleInterfaceAndLogsTonesAndMode) {
  MemoryConsole memory;
  Console& console = memory;
  console.SetMode(true);
  console.Clear();
  console.MoveTo(2, 3);
  console.SetColor(3);
  console.ShowCursor(false);
  console.Write("ab");
  console.BlanksUpTo(6);
  console.EraseBack();
  console.EndLine();
  console.Tone(500, 3);
  console.Tone(5000, 1);

  const ScreenBuffer& screen = memory.Screen();
  EXPECT_TRUE(memory.ColorMode());
  // "ab" fills columns 3 and 4, BlanksUpTo fills 5 and 6, and EraseBack steps back to 6. RowText
  // trims those blanks.
  EXPECT_EQ(screen.RowText(2), "  ab");
  EXPECT_EQ(screen.At(2, 3), (Cell{'a', 3}));
  EXPECT_FALSE(screen.CursorVisible());
  EXPECT_EQ(screen.CursorRow(), 3);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(memory.Tones(), (std::vector<ToneEvent>{{500, 3}, {5000, 1}}));
}

}  // namespace
}  // namespace ohmpair
