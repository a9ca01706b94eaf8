// The calculator's drawing helpers: code page 437 box characters, boxes and placed text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"

namespace ohmpair {

// Code page 437 box-drawing characters.
namespace box {
inline constexpr uint8_t kDoubleTopLeft = 201;
inline constexpr uint8_t kDoubleHorizontal = 205;
inline constexpr uint8_t kDoubleTopRight = 187;
inline constexpr uint8_t kDoubleVertical = 186;
inline constexpr uint8_t kDoubleBottomLeft = 200;
inline constexpr uint8_t kDoubleBottomRight = 188;
inline constexpr uint8_t kTopLeft = 218;
inline constexpr uint8_t kHorizontal = 196;
inline constexpr uint8_t kTopJoint = 194;
inline constexpr uint8_t kTopRight = 191;
inline constexpr uint8_t kVertical = 179;
inline constexpr uint8_t kBottomLeft = 192;
inline constexpr uint8_t kBottomJoint = 193;
inline constexpr uint8_t kBottomRight = 217;
}  // namespace box

inline std::string BoxChars(uint8_t code, int count = 1) {
  return std::string(static_cast<std::size_t>(count), static_cast<char>(code));
}

// A border row: left corner, the run of lines, right corner.
inline std::string BoxEdge(uint8_t left, uint8_t line, int lineCount, uint8_t right) {
  return BoxChars(left) + BoxChars(line, lineCount) + BoxChars(right);
}

// One inner row of a double-line box: border, text, blanks that wipe
// whatever stood there before, border.
inline void DoubleBoxRow(Console& console, int row, int left, std::string_view text,
                         int rightBorder) {
  console.MoveTo(row, left);
  console.Write(BoxChars(box::kDoubleVertical));
  console.Write(text);
  console.BlanksUpTo(rightBorder - 1);
  console.Write(BoxChars(box::kDoubleVertical));
}

// A double-line box around one empty row. The row ends in a line end, as
// the boxes over the result area always have.
inline void OneRowDoubleBox(Console& console, int top, int left, int lineCount) {
  console.MoveTo(top, left);
  console.Write(
      BoxEdge(box::kDoubleTopLeft, box::kDoubleHorizontal, lineCount, box::kDoubleTopRight));
  DoubleBoxRow(console, top + 1, left, "", left + lineCount + 1);
  console.EndLine();
  console.MoveTo(top + 2, left);
  console.Write(
      BoxEdge(box::kDoubleBottomLeft, box::kDoubleHorizontal, lineCount, box::kDoubleBottomRight));
}

// Side panel and label texts go out with the cursor hidden.
inline void WriteAt(Console& console, int row, int column, std::string_view text) {
  console.MoveTo(row, column);
  console.ShowCursor(false);
  console.Write(text);
}

}  // namespace ohmpair
