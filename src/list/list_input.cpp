// Reading standard input in blocks of 1 MiB, too-long lines skipped, blanks and comments cut.
#include "list/list_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace ohmpair {

namespace {
constexpr std::size_t kBlockSize = std::size_t{1} << 20;
// What is kept of a line always leaves room in the block for the next read.
static_assert(kBlockSize > 2 * kMaxLineLength);

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

LineReader::LineReader(int fd, std::function<void()> beforeWait)
    : fd_(fd), beforeWait_(std::move(beforeWait)), buffer_(kBlockSize) {}

// Moves the unread rest (never more than a line's limit) to the front and
// reads behind it. False when nothing more came.
bool LineReader::Fill() {
  if (atEnd_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (beforeWait_) {
    pollfd waiting{fd_, POLLIN, 0};
    if (::poll(&waiting, 1, 0) != 1) beforeWait_();
  }
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (got > 0) {
      end_ += static_cast<std::size_t>(got);
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      failed_ = true;
      error_ = errno;
    }
    atEnd_ = true;
    return false;
  }
}

bool LineReader::Next(std::string_view& line) {
  tooLong_ = false;
  std::size_t searched = begin_;
  for (;;) {
    const char* base = buffer_.data();
    const void* feed = std::memchr(base + searched, '\n', end_ - searched);
    const std::size_t at =
        feed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(feed) - base) : end_;
    if (at - begin_ > kMaxLineLength) {
      // The line's start is dropped; only its end is still looked for.
      skipping_ = true;
      begin_ = at;
    }
    if (feed != nullptr) {
      line = skipping_ ? std::string_view() : std::string_view(base + begin_, at - begin_);
      tooLong_ = std::exchange(skipping_, false);
      begin_ = at + 1;
      ++lineNumber_;
      return true;
    }
    const std::size_t scanned = end_ - begin_;
    if (!Fill()) {
      if (failed_ || (begin_ == end_ && !skipping_)) return false;
      line =
          skipping_ ? std::string_view() : std::string_view(buffer_.data() + begin_, end_ - begin_);
      tooLong_ = std::exchange(skipping_, false);
      begin_ = end_;
      ++lineNumber_;
      return true;
    }
    searched = begin_ + scanned;
  }
}

std::string_view TargetText(std::string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  if (!line.empty() && line.front() == '#') return {};
  return line;
}

}  // namespace ohmpair
