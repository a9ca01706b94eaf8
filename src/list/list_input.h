// ohmpair-list's standard input: a line reader over large blocks, and a line's target text.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace ohmpair {

// The longest line a LineReader hands out, line feed not counted. A target
// is a few bytes; the limit only keeps a runaway line from taking memory.
inline constexpr std::size_t kMaxLineLength = 4096;

// Reads a file descriptor line by line in large blocks, the lines handed
// out as views into its own buffer (valid until the next call), so millions
// of targets cost no allocation each, and no line more than a block.
class LineReader {
 public:
  // beforeWait, when given, is called whenever the next read may block
  // because nothing is waiting on fd: the moment to flush what is pending.
  explicit LineReader(int fd, std::function<void()> beforeWait = {});

  // The next line without its line feed; false at the end of the input or
  // after a read error. A last line without a line feed still counts. A
  // line longer than kMaxLineLength is passed over unstored: it comes out
  // empty, with TooLong() true and its own line number.
  bool Next(std::string_view& line);
  bool TooLong() const { return tooLong_; }
  bool Failed() const { return failed_; }
  int Error() const { return error_; }
  // Lines handed out so far; the number of the line just read.
  std::size_t LineNumber() const { return lineNumber_; }

 private:
  bool Fill();

  int fd_;
  std::function<void()> beforeWait_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
  bool skipping_ = false;  // inside a too-long line, its start dropped
  bool tooLong_ = false;
  int error_ = 0;
  std::size_t lineNumber_ = 0;
};

// A line of target input with surrounding blanks (spaces, tabs, the CR of
// CRLF files) removed; empty for a blank line or a comment starting with #.
std::string_view TargetText(std::string_view line);

}  // namespace ohmpair
