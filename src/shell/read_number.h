// The calculator's line editor, and a prompt that reads one number through it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ohmpair {

class Console;

// Longest entry the line editor keeps; further printable keys are dropped.
inline constexpr std::size_t kMaxEntryLength = 255;

// The line editor alone: echoes printable keys at the cursor, erases with
// Backspace or Left arrow (one character) and Esc (the whole entry), ignores
// every other key and returns the text when Enter is pressed.
std::string EditLine(Console& console);

// Writes the prompt (and "? " when asked), lets the user type one line at the
// cursor, optionally moves to the start of the next row after Enter, and
// converts the entry to a number (0 when it holds none).
double ReadNumber(Console& console, std::string_view prompt, bool questionMark, bool endLine);

}  // namespace ohmpair
