// Whole-screen and colour comparisons that name the first row and column that differ.
#pragma once

// Whole-screen comparisons for screen tests:
//
//   EXPECT_TRUE(ScreenIs(console, R"(
//   ╔═══ ...
//   ...)"));
//
// The literal holds the 25 rows as ScreenBuffer::Text() gives them (UTF-8,
// trailing blanks trimmed). One leading newline is dropped so the literal can
// start on its own line, and one trailing newline so it may end on its own
// line too. Trailing blanks in the literal are ignored, since editors strip
// them anyway. A mismatch names the first row that differs.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/memory_console.h"
#include "console/screen_buffer.h"

namespace ohmpair {

namespace screen_expect_detail {

inline std::vector<std::string_view> SplitRows(std::string_view text) {
  std::vector<std::string_view> rows;
  for (;;) {
    const std::size_t end = text.find('\n');
    rows.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return rows;
    text.remove_prefix(end + 1);
  }
}

inline std::string_view TrimRight(std::string_view row) {
  const std::size_t end = row.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : row.substr(0, end + 1);
}

// Column of the first differing character, counting UTF-8 characters.
inline int FirstDifferentColumn(std::string_view a, std::string_view b) {
  auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  int column = 1;
  for (std::size_t k = 0; k < i; ++k) column += continuation(a[k]) ? 0 : 1;
  // A difference inside a multi-byte character belongs to that character.
  if (i < a.size() && continuation(a[i])) --column;
  return column;
}

inline ::testing::AssertionResult CompareRows(const char* what, std::string_view expected,
                                              const std::string& actual) {
  if (!expected.empty() && expected.front() == '\n') expected.remove_prefix(1);
  std::vector<std::string_view> want = SplitRows(expected);
  if (want.size() == kScreenRows + 1 && TrimRight(want.back()).empty()) want.pop_back();
  if (want.size() != kScreenRows) {
    return ::testing::AssertionFailure()
           << "the expected " << what << " has " << want.size() << " rows, not " << kScreenRows;
  }
  const std::vector<std::string_view> got = SplitRows(actual);
  for (int row = 0; row < kScreenRows; ++row) {
    const std::string_view w = TrimRight(want[row]);
    const std::string_view g = got[row];
    if (w != g) {
      return ::testing::AssertionFailure()
             << what << " row " << row + 1 << " differs from column " << FirstDifferentColumn(w, g)
             << "\n  expected: |" << w << "|\n  actual:   |" << g << "|\nwhole " << what << ":\n"
             << actual;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace screen_expect_detail

// The characters of all 25 rows.
inline ::testing::AssertionResult ScreenIs(const ScreenBuffer& screen, std::string_view expected) {
  return screen_expect_detail::CompareRows("screen", expected, screen.Text());
}
inline ::testing::AssertionResult ScreenIs(const MemoryConsole& console,
                                           std::string_view expected) {
  return ScreenIs(console.Screen(), expected);
}

// The colours of all 25 rows, one digit per cell as ScreenBuffer::ColorText()
// gives them.
inline ::testing::AssertionResult ColorsAre(const ScreenBuffer& screen, std::string_view expected) {
  return screen_expect_detail::CompareRows("colour map", expected, screen.ColorText());
}
inline ::testing::AssertionResult ColorsAre(const MemoryConsole& console,
                                            std::string_view expected) {
  return ColorsAre(console.Screen(), expected);
}

}  // namespace ohmpair
