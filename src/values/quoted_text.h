// Text from outside quoted in messages, safe for a terminal and cut to 40 characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ohmpair {

// Input shown back in a message is cut to this many characters (a valid
// UTF-8 sequence or an escaped byte counts as one).
inline constexpr std::size_t kQuotedCharacters = 40;

// Text from outside (an argument, a line of input) in single quotes, fit
// for a terminal: control bytes, DEL, the C1 controls and bytes that are no
// valid UTF-8 are written as \t, \r, \n or \xNN (NUL too: "\0" before a
// digit would read as octal), and a backslash as \\, so no byte of it can
// move the cursor or start an escape sequence; valid
// UTF-8 such as the ohm sign is kept. Longer input is cut after
// kQuotedCharacters and marked: '4700000...'... (1000000 bytes).
std::string QuotedInput(std::string_view text);

// A name from outside (a file's) for a message or a header: as it is when
// every byte of it would stand for itself in QuotedInput, so ordinary names
// read as they always did, else all of it QuotedInput.
std::string ShownName(std::string_view name);

}  // namespace ohmpair
