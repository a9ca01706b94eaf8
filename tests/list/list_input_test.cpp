// Standard input's line reader over a real descriptor, and a line's target text.
#include "list/list_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace ohmpair {
namespace {

constexpr const char* kTooLong = "<too long>";

// The lines a LineReader hands out for the given input, read through a real
// file descriptor as standard input would be; kTooLong for a line passed over.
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
    EXPECT_TRUE(!reader.TooLong() || line.empty());
    lines.emplace_back(reader.TooLong() ? kTooLong : line);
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

TEST(LineReader, LinesCrossingTheBlockComeOutWholeAndTooLongOnesArePassedOver) {
  // Block size is 1 MiB: a run of short lines straddles the block ends;
  // lines over the limit, one of them longer than a whole block and one
  // that ends the input, come out as too long, each as one line.
  std::string input;
  std::vector<std::string> expected;
  auto add = [&](const std::string& line, bool fits) {
    input += line + "\n";
    expected.push_back(fits ? line : kTooLong);
  };
  for (int n = 0; n < 200000; ++n) add(std::to_string(n * 7), true);
  add(std::string(kMaxLineLength, '9'), true);
  add(std::string(kMaxLineLength + 1, '9'), false);
  add("4k7", true);
  add(std::string(3 << 20, '9'), false);
  add("", true);
  for (int n = 0; n < 1000; ++n) add(std::string(kMaxLineLength - 1, '1'), true);
  add(std::string(kMaxLineLength * 3, '9'), false);
  input += "last\n" + std::string(kMaxLineLength + 1, '5');
  expected.push_back("last");
  expected.push_back(kTooLong);
  EXPECT_EQ(ReadAll(input), expected);
}

TEST(LineReader, AsksToFlushOnlyBeforeAReadThatWouldWait) {
  // A pipe held open with one line in it: the line comes out first, and
  // only then, with the pipe empty, is the hook called. The hook closes
  // the pipe so the read that follows ends instead of waiting.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "4700\n", 5), 5);
  std::vector<std::string> seen;
  int waits = 0;
  LineReader reader(fds[0], [&] {
    ++waits;
    seen.emplace_back("wait");
    close(fds[1]);
  });
  std::string_view line;
  while (reader.Next(line)) seen.emplace_back(line);
  EXPECT_EQ(seen, (std::vector<std::string>{"4700", "wait"}));
  EXPECT_EQ(waits, 1);
  close(fds[0]);

  // A file always has its data waiting: no hook call at all.
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::fputs("1\n2\n", file);
  std::fflush(file);
  std::rewind(file);
  LineReader fromFile(fileno(file), [&] { ++waits; });
  while (fromFile.Next(line)) {
  }
  EXPECT_EQ(waits, 1);
  std::fclose(file);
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
      {"4700", "4700"},       {"  4k7\t", "4k7"}, {"1000\r", "1000"}, {"", ""},
      {" \t \r", ""},         {"# R12", ""},      {"  # 4700", ""},   {"4k7 # R12", "4k7 # R12"},
      {"470 ohm", "470 ohm"},
  };
  for (const Case& c : cases) EXPECT_EQ(TargetText(c.line), c.text) << c.line;
}

}  // namespace
}  // namespace ohmpair
