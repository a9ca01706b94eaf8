// The two entry dialogs: what they accept and reject, and what the panel and the speaker show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "shell/session.h"

namespace ohmpair {
namespace {

using testing::CellText;
using testing::Session;

struct ToleranceCase {
  std::string entry;
  int16_t choice;  // 0: rejected
  std::string panel;
};

TEST(ToleranceDialog, AcceptsTheThreeClassesAfterRounding) {
  // Halves go to the even neighbour: 2.5 becomes 2 and is accepted, 3.5 becomes 4 and 0.5 becomes
  // 0, both outside 1 to 3. The entries 40000 and 100000 do not fit an int16_t class number and
  // must be refused, not wrapped round.
  const std::vector<ToleranceCase> cases = {
      {"1", 1, "0.1%"}, {"2", 2, " 1% "}, {"3", 3, " 5% "}, {"2.5", 2, " 1% "}, {"0.6", 1, "0.1%"},
      {"0", 0, ""},     {"4", 0, ""},     {"-1", 0, ""},    {"", 0, ""},        {"100000", 0, ""},
      {"3.5", 0, ""},   {"0.5", 0, ""},   {"40000", 0, ""}, {"x", 0, ""},
  };
  for (const ToleranceCase& c : cases) {
    SCOPED_TRACE("entry \"" + c.entry + "\"");
    const Session s("", {c.entry, "\r"});
    const ScreenBuffer& screen = s.console.Screen();
    // A choice of 0 goes through the same lookup, so a rejected entry must leave the state equal
    // to what number 0 yields.
    EXPECT_EQ(s.state.ToleranceChoice, ToleranceClassNumbered(c.choice));
    if (c.choice != 0) {
      EXPECT_TRUE(s.console.Tones().empty());
      EXPECT_EQ(CellText(screen, 10, 64, 71), "Resistor");
      EXPECT_EQ(CellText(screen, 11, 64, 78), "tolerance: " + c.panel);
      // Waiting in the target box now.
      EXPECT_EQ(screen.CursorRow(), 7);
      EXPECT_EQ(screen.CursorColumn(), 25);
    } else {
      // Rejection sounds one low tone, leaves the panel line blank and puts the cursor back at the
      // start of the entry in the tolerance box.
      EXPECT_EQ(s.console.Tones(), (std::vector<ToneEvent>{{500, 3}}));
      EXPECT_EQ(CellText(screen, 11, 64, 78), std::string(15, ' '));
      EXPECT_EQ(screen.CursorRow(), 17);
      EXPECT_EQ(screen.CursorColumn(), 31);
    }
  }
}

struct TargetCase {
  std::string entry;
  bool accepted;
  double value;
  std::string panel;  // row 6 from column 64
};

TEST(TargetDialog, AcceptsNinetyNineToTwoMegohms) {
  // Both limits are inclusive. Panel texts are ten characters, right-aligned and rounded to whole
  // ohms, so 150.5 shows as 151 while the state keeps the fraction. D works as an exponent letter
  // like E, and &H3E8 is hexadecimal: 3 * 256 + 14 * 16 + 8 = 1000.
  const std::vector<TargetCase> cases = {
      {"99", true, 99.0, "        99"},
      {"2000000", true, 2'000'000.0, " 2,000,000"},
      {"150.5", true, 150.5, "       151"},
      {"1234.5", true, 1234.5, "     1,235"},
      {"1e3", true, 1000.0, "     1,000"},
      {"1D3", true, 1000.0, "     1,000"},
      {"+1000", true, 1000.0, "     1,000"},
      {"&H3E8", true, 1000.0, "     1,000"},
      {"98.99", false, 0, ""},
      {"2000000.5", false, 0, ""},
      {"1,000", false, 0, ""},
      {"", false, 0, ""},
      {"abc", false, 0, ""},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE("entry \"" + c.entry + "\"");
    // The tolerance has to be answered first, or the entry would land in the wrong box.
    const Session s("", {"3\r", c.entry, "\r"});
    const ScreenBuffer& screen = s.console.Screen();
    if (c.accepted) {
      EXPECT_EQ(s.state.TargetValue, c.value);
      EXPECT_EQ(CellText(screen, 5, 64, 70), "Target:");
      EXPECT_EQ(CellText(screen, 6, 64, 73), c.panel);
      // The target's beep, then the sort's.
      EXPECT_EQ(s.console.Tones(), (std::vector<ToneEvent>{{5000, 1}, {5000, 1}}));
    } else {
      EXPECT_EQ(s.console.Tones(), (std::vector<ToneEvent>{{500, 3}}));
      EXPECT_EQ(CellText(screen, 6, 64, 73), std::string(10, ' '));
      // The box is drawn afresh, its blanks wiping the rejected entry.
      EXPECT_EQ(CellText(screen, 7, 25, 35), std::string(11, ' '));
      EXPECT_EQ(screen.CursorRow(), 7);
      EXPECT_EQ(screen.CursorColumn(), 25);
    }
  }
}

TEST(TargetDialog, KeepsTheEarlierTargetUntilANewOneIsAccepted) {
  // The 5 is under the minimum of 99, so its tone comes last and the panel still shows the
  // accepted 4,700.
  const Session s("", {"3\r4700\r", "N", "5\r"});
  EXPECT_EQ(CellText(s.console.Screen(), 6, 64, 73), "     4,700");
  EXPECT_EQ(s.console.Tones().back(), (ToneEvent{500, 3}));
}

}  // namespace
}  // namespace ohmpair
