// The cells, cursor and colour behind every console, and the screen read back as text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"

namespace ohmpair {

struct Cell {
  uint8_t Ch = ' ';   // code page 437 code point
  uint8_t Color = 7;  // foreground palette number
  bool operator==(const Cell&) const = default;
};

// The cells, cursor and current colour behind every console. Both the
// in-memory console and the terminal backend write here; the terminal draws
// from it, which is also how it repaints after a resize.
class ScreenBuffer {
 public:
  void Clear();                      // blanks in the current colour, cursor home
  void MoveTo(int row, int column);  // clamped to the screen
  void SetColor(int foreground) { color_ = static_cast<uint8_t>(foreground); }
  void ShowCursor(bool shown) { cursorVisible_ = shown; }
  void Write(std::string_view text);  // advances, wraps after column 80, scrolls past row 25
  void BlanksUpTo(int column);
  void EndLine();
  void EraseBack();

  const Cell& At(int row, int column) const;
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  bool CursorVisible() const { return cursorVisible_; }
  int CurrentColor() const { return color_; }
  // How often output ran off the bottom and moved the screen up.
  int ScrollCount() const { return scrolls_; }

  // One row as UTF-8, trailing blanks removed.
  std::string RowText(int row) const;
  // All 25 rows as UTF-8, trailing blanks removed, joined by '\n'.
  std::string Text() const;
  // One digit per cell giving its colour (0-9, '?' above), trailing cells
  // that are blank in colour 7 removed; rows joined by '\n'.
  std::string ColorText() const;

 private:
  void Put(uint8_t ch);
  void Scroll();

  std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells_{};
  int row_ = 1;
  int column_ = 1;
  uint8_t color_ = 7;
  bool cursorVisible_ = true;
  int scrolls_ = 0;
};

// UTF-8 for one code page 437 code point.
std::string_view Cp437ToUtf8(uint8_t code);
// The printable code point (32-126, 128-255) that shows as this Unicode
// character, for keys typed on a Unicode keyboard; -1 when there is none.
int Cp437FromUnicode(char32_t character);
// Plain ASCII stand-in for terminals without UTF-8 (box lines become -|+).
char Cp437ToAscii(uint8_t code);

}  // namespace ohmpair
