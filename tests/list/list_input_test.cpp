#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "list/list_input.h"

namespace ohmpair {
namespace {

// The lines a LineReader hands out for the given input, read through a real
// file descriptor as standard input would be.
std::vector<std::string> ReadAll(const std::string& input) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  EXPECT_EQ(std::fwrite(input.data(), 1, input.size(), file), input.size());
  std::fflush(file);
  std::rewind(file);
  LineReader reader(fileno(file));
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.Next(line)) {
    lines.emplace_back(line);
    EXPECT_EQ(reader.LineNumber(), lines.size());
  }
  EXPECT_FALSE(reader.Failed());
  std::fclose(file);
  return lines;
}

TEST(LineReader, SplitsAtLineFeedsAndKeepsALastLineWithoutOne) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(ReadAll(""), Lines{});
  EXPECT_EQ(ReadAll("4700\n"), Lines{"4700"});
  EXPECT_EQ(ReadAll("4700\n\n4k7"), (Lines{"4700", "", "4k7"}));
  EXPECT_EQ(ReadAll("1\r\n2\r\n"), (Lines{"1\r", "2\r"}));
}

TEST(LineReader, LinesCrossingAndExceedingTheBlockComeOutWhole) {
  // Block size is 1 MiB: a run of short lines straddles the block ends, and
  // one line is longer than a whole block.
  std::string input;
  std::vector<std::string> expected;
  for (int n = 0; n < 200000; ++n) {
    expected.push_back(std::to_string(n * 7));
    input += expected.back() + "\n";
  }
  expected.push_back(std::string(3 << 20, '9'));
  input += expected.back() + "\n";
  expected.push_back("last");
  input += "last";
  EXPECT_EQ(ReadAll(input), expected);
}

TEST(LineReader, ReportsAReadError) {
  // A descriptor open for writing only cannot be read.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  LineReader reader(fds[1]);
  std::string_view line;
  EXPECT_FALSE(reader.Next(line));
  EXPECT_TRUE(reader.Failed());
  close(fds[0]);
  close(fds[1]);
}

TEST(TargetText, TrimsBlanksAndDropsCommentsAndBlankLines) {
  struct Case {
    const char* line;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"4700", "4700"},    {"  4k7\t", "4k7"}, {"1000\r", "1000"}, {"", ""},
      {" \t \r", ""},      {"# R12", ""},      {"  # 4700", ""},   {"4k7 # R12", "4k7 # R12"},
      {"470 ohm", "470 ohm"},
  };
  for (const Case& c : cases) EXPECT_EQ(TargetText(c.line), c.text) << c.line;
}

}  // namespace
}  // namespace ohmpair
