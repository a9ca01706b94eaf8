/*
 * Checks the path from command-line words to printed rows: arguments become options or one error
 * message, a strict reader turns text into a decimal number, and a search result is laid out as
 * lines of text. A parse result carries an error that is empty on success, so the tests assert on
 * it before they look at the options. The listing test takes its program state from the engine
 * fixture and compares the text appended for one target, sorted and unsorted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "list/list_options.h"
#include "support/engine_fixture.h"

namespace ohmpair {
namespace {

ListParse Parse(std::vector<std::string_view> args) { return ParseListArguments(args); }

// The class is kept as its number here, and 2 is used when none is given.
TEST(ListArguments, ReadsOptionsInAnyOrder) {
  const ListParse p = Parse({"--parallel", "4700", "--class", "3", "--unsorted"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.ToleranceClass, 3);
  EXPECT_EQ(p.options.Mode, Connection::Parallel);
  EXPECT_FALSE(p.options.Sorted);
  ASSERT_EQ(p.options.Targets.size(), 1U);
  EXPECT_EQ(p.options.Targets[0], 4700.0);

  const ListParse defaults = Parse({"150.5"});
  ASSERT_EQ(defaults.error, "");
  EXPECT_EQ(defaults.options.ToleranceClass, 2);
  EXPECT_EQ(defaults.options.Mode, Connection::Series);
  EXPECT_TRUE(defaults.options.Sorted);
  EXPECT_EQ(defaults.options.Targets[0], 150.5);
  EXPECT_TRUE(Parse({"--help"}).options.Help);
  EXPECT_EQ(Parse({"--class=1", "99"}).options.ToleranceClass, 1);
}

// Exactly one target is required, so none and two are both refused. Notations such as 4k7, 1e3 and
// 2,000 are no numbers here, but -500 is one and fails on its range instead of as an unknown
// option.
TEST(ListArguments, RejectsBadArgumentsWithAMessageNamingThem) {
  struct Case {
    std::vector<std::string_view> args;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{}, "missing TARGET (try --help)"},
      {{"abc"}, "target 'abc' is not a plain decimal number"},
      {{"1e3"}, "target '1e3' is not a plain decimal number"},
      {{"4k7"}, "target '4k7' is not a plain decimal number"},
      {{"2,000"}, "target '2,000' is not a plain decimal number"},
      {{"."}, "target '.' is not a plain decimal number"},
      {{""}, "target '' is not a plain decimal number"},
      {{"98.99"}, "target '98.99' is out of range (99 to 2000000 ohms)"},
      {{"2000000.5"}, "target '2000000.5' is out of range (99 to 2000000 ohms)"},
      {{"-500"}, "target '-500' is out of range (99 to 2000000 ohms)"},
      {{"--class", "4", "100"}, "--class must be 1, 2 or 3, not '4'"},
      {{"100", "--class"}, "--class needs a value: 1, 2 or 3"},
      {{"--bogus", "100"}, "unknown option '--bogus'"},
      {{"100", "200"}, "give exactly one TARGET"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.args).error, c.message);
}

// The whole text must match: blanks, exponents, hex, nan and inf, which strtod would take, give no
// value.
TEST(PlainDecimal, AcceptsOnlyDigitsWithAnOptionalPointAndSign) {
  EXPECT_EQ(ParsePlainDecimal("99"), 99.0);
  EXPECT_EQ(ParsePlainDecimal("2000000"), 2000000.0);
  EXPECT_EQ(ParsePlainDecimal("150.5"), 150.5);
  EXPECT_EQ(ParsePlainDecimal(".5"), 0.5);
  EXPECT_EQ(ParsePlainDecimal("5."), 5.0);
  EXPECT_EQ(ParsePlainDecimal("+1000"), 1000.0);
  EXPECT_EQ(ParsePlainDecimal("0.1"), 0.1);
  for (const char* bad : {"", "+", "-", " 100", "100 ", "1e3", "0x10", "1.2.3", "nan", "inf"}) {
    EXPECT_FALSE(ParsePlainDecimal(bad).has_value()) << bad;
  }
}

TEST(Listing, PrintsEveryMatchInListOrderSortedOrNot) {
  ProgramState s = testing::LoadedState();
  std::string sorted;
  AppendListing(sorted, s, 99, 3, Connection::Series, true);
  // Stored errors for E12 at 99, in recording order: +1 +1 -2 +2 -4 +4 -4
  // +4 -5 +8 -4. Ascending, (47, 47) at -5 comes first, (39, 68) at +8 last.
  const std::string first = "        47       47.0         94       5    5.051\n";
  // The printed error is target minus sum, the opposite sign of the stored one: 99 - 107 = -8, and
  // -8 / 99 is -8.081 percent.
  const std::string last = "        39       68.0        107      -8   -8.081\n";
  EXPECT_EQ(sorted.substr(0, first.size()), first);
  EXPECT_EQ(sorted.substr(sorted.size() - last.size()), last);
  // One line for each of the eleven stored errors, with no heading or trailing line.
  EXPECT_EQ(std::count(sorted.begin(), sorted.end(), '\n'), 11);

  std::string unsorted;
  AppendListing(unsorted, s, 99, 3, Connection::Series, false);
  // The single 100 was recorded first, so it leads when nothing is sorted; its error is 99 - 100 =
  // -1.
  const std::string single = "       100        0.0        100      -1   -1.010\n";
  EXPECT_EQ(unsorted.substr(0, single.size()), single);
}

}  // namespace
}  // namespace ohmpair
