// Quoting input: every byte that could act on a terminal escaped, long input cut.
#include "values/quoted_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ohmpair {
namespace {

TEST(QuotedText, ShowsEveryByteThatCouldActOnATerminalAsAnEscape) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  const std::vector<Case> cases = {
      {"4k7", "'4k7'"},
      {"", "''"},
      {"\x1b]0;OWNED\a\x1b[2J", "'\\x1b]0;OWNED\\x07\\x1b[2J'"},
      {"4\r7", "'4\\r7'"},
      // A NUL before a digit must not read as an octal escape.
      {std::string("4\0"
                   "7",
                   3),
       "'4\\x007'"},
      {"4\t7\n", "'4\\t7\\n'"},
      {"a\\x1b", "'a\\\\x1b'"},
      {"\x7f", "'\\x7f'"},
      // Valid UTF-8 stays; C1 controls (U+009B is CSI to some terminals),
      // stray, overlong and surrogate bytes and cut sequences do not.
      {"10k\xCE\xA9 \xE2\x84\xA6 \xF0\x9F\x94\x8C", "'10k\xCE\xA9 \xE2\x84\xA6 \xF0\x9F\x94\x8C'"},
      {"\xC2\x9B"
       "2J",
       "'\\xc2\\x9b2J'"},
      {"\xff\xfe", "'\\xff\\xfe'"},
      {"\xC0\xAF", "'\\xc0\\xaf'"},
      {"\xED\xA0\x80", "'\\xed\\xa0\\x80'"},
      {"\xCE", "'\\xce'"},
      {"\xE2\x84", "'\\xe2\\x84'"},
      {"\xF4\x90\x80\x80", "'\\xf4\\x90\\x80\\x80'"},
  };
  for (const Case& c : cases) EXPECT_EQ(QuotedInput(c.text), c.quoted) << c.quoted;
}

TEST(QuotedText, CutsLongInputToAMarkedExcerptWithoutSplittingACharacter) {
  const std::string forty(kQuotedCharacters, '9');
  EXPECT_EQ(QuotedInput(forty), "'" + forty + "'");
  EXPECT_EQ(QuotedInput(forty + "0"), "'" + forty + "'... (41 bytes)");
  std::string escapes;
  for (std::size_t i = 0; i < kQuotedCharacters; ++i) escapes += "\\x1b";
  EXPECT_EQ(QuotedInput(std::string(1000000, '\x1b')), "'" + escapes + "'... (1000000 bytes)");
  std::string omegas;
  for (std::size_t i = 0; i < kQuotedCharacters + 1; ++i) omegas += "\xCE\xA9";
  EXPECT_EQ(QuotedInput(omegas), "'" + omegas.substr(0, 2 * kQuotedCharacters) + "'... (82 bytes)");
}

}  // namespace
}  // namespace ohmpair
