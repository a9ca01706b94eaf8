// The whole-screen comparisons: what they accept, and what they name when screens differ.
#include "support/screen_expect.h"

#include <gtest/gtest.h>

#include <string>

#include "console/memory_console.h"

namespace ohmpair {
namespace {

// 25 rows with the given text on row 2, the rest empty.
std::string ScreenWithRow2(const std::string& row2) {
  // CompareRows drops the first newline and the second ends the blank row 1. The 23 after row 2
  // add 23 empty rows, so 1 + 1 + 23 = 25.
  return "\n\n" + row2 + std::string(23, '\n');
}

class ScreenExpectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console.MoveTo(2, 3);
    // Write takes one byte per cell here; the first three read back from Text() as the UTF-8
    // characters ╔═╗.
    console.Write("\xC9\xCD\xBB ok");
  }
  MemoryConsole console;
};

TEST_F(ScreenExpectTest, AcceptsTheSameScreenWithOptionalTrailingNewlineAndBlanks) {
  EXPECT_TRUE(ScreenIs(console, ScreenWithRow2("  ╔═╗ ok")));
  // The added newline makes 26 rows, and the empty last one is dropped.
  EXPECT_TRUE(ScreenIs(console, ScreenWithRow2("  ╔═╗ ok   ") + "\n"));
}

TEST_F(ScreenExpectTest, NamesTheFirstDifferingRowAndColumn) {
  console.MoveTo(9, 1);
  console.Write("later difference");
  // Columns count characters, not bytes: two blanks, three box characters and a blank put the
  // differing letter at 7.
  const ::testing::AssertionResult result = ScreenIs(console, ScreenWithRow2("  ╔═╗ OK"));
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("row 2 differs from column 7"), std::string::npos) << message;
  EXPECT_NE(message.find("expected: |  ╔═╗ OK|"), std::string::npos) << message;
  EXPECT_NE(message.find("actual:   |  ╔═╗ ok|"), std::string::npos) << message;
  EXPECT_EQ(message.find("row 9 differs"), std::string::npos) << message;
}

TEST_F(ScreenExpectTest, RejectsALiteralWithoutExactly25Rows) {
  // A closing empty row is dropped only from 26 rows, so here it counts as the third.
  const ::testing::AssertionResult result = ScreenIs(console, "\n\n  ╔═╗ ok\n");
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("has 3 rows, not 25"), std::string::npos)
      << result.message();
}

TEST_F(ScreenExpectTest, ComparesColourMaps) {
  console.MoveTo(3, 1);
  console.SetColor(2);
  console.Write("x");
  // Eight digits cover the two skipped cells and the six characters written in SetUp.
  EXPECT_TRUE(ColorsAre(console, "\n\n77777777\n2" + std::string(22, '\n')));
  EXPECT_FALSE(ColorsAre(console, "\n\n77777777\n3" + std::string(22, '\n')));
}

}  // namespace
}  // namespace ohmpair
