// The console the calculator draws on: the 80x25 text screen, the keyboard, the speaker.
#pragma once

#include <string>
#include <string_view>

namespace ohmpair {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// Extended keys arrive as code 0 followed by the PC scan code.
inline const std::string kKeyPageDown = std::string("\0\x51", 2);  // 0, 81
inline const std::string kKeyPageUp = std::string("\0\x49", 2);    // 0, 73
inline const std::string kKeyLeft = std::string("\0\x4b", 2);      // 0, 75
inline const std::string kKeyRight = std::string("\0\x4d", 2);     // 0, 77
inline const std::string kKeyUp = std::string("\0\x48", 2);        // 0, 72
inline const std::string kKeyDown = std::string("\0\x50", 2);      // 0, 80
inline const std::string kKeyHome = std::string("\0\x47", 2);      // 0, 71
inline const std::string kKeyEnd = std::string("\0\x4f", 2);       // 0, 79
inline const std::string kKeyInsert = std::string("\0\x52", 2);    // 0, 82
inline const std::string kKeyDelete = std::string("\0\x53", 2);    // 0, 83
inline const std::string kKeyEnter = "\r";                         // 13
inline const std::string kKeyBackspace = "\b";                     // 8
inline const std::string kKeyEscape = "\x1b";                      // 27

// The 80x25 text console, keyboard and speaker the calculator draws on.
// Text is bytes, each byte a code page 437 code point (so 201 is the
// double-line top-left corner). Rows and columns count from 1.
class Console {
 public:
  virtual ~Console() = default;

  // Colour or black-and-white text mode, 80 columns by 25 rows.
  virtual void SetMode(bool color) = 0;
  virtual void Clear() = 0;
  virtual void MoveTo(int row, int column) = 0;
  virtual void ShowCursor(bool shown) = 0;
  // Foreground palette number; the background is always 0.
  virtual void SetColor(int foreground) = 0;
  // Writes at the cursor, which advances and wraps after column 80.
  virtual void Write(std::string_view text) = 0;
  // Writes blanks from the cursor through the given column; nothing when the
  // cursor is already past it.
  virtual void BlanksUpTo(int column) = 0;
  // Cursor to column 1 of the next row (the screen scrolls below row 25).
  virtual void EndLine() = 0;
  // Line editor erase: one column back (to column 80 of the row above from
  // column 1), a blank there, and back onto it.
  virtual void EraseBack() = 0;

  virtual bool KeyWaiting() = 0;
  // Blocks until a key arrives; one character, or "\0" and a scan code.
  virtual std::string ReadKey() = 0;
  // Queues a tone; never waits for it. Ticks are 1/18.2 second.
  virtual void Tone(int hertz, int ticks) = 0;
};

}  // namespace ohmpair
