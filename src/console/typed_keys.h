#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ohmpair {

// The key text for a character typed on the keyboard: Enter as "\r" whether
// the terminal sends CR or LF, backspace as "\b" whether it sends 8 or 127,
// Ctrl-@ (code 0) as the PC reports it ("\0" and 3), other ASCII as itself,
// and anything else as its code page 437 code point. Empty when code page
// 437 cannot show the character, so the key is dropped.
std::string CharacterKeyText(char32_t character);

// UTF-8 from the terminal, one byte at a time. A malformed sequence is
// dropped up to the byte that breaks it, and that byte starts afresh: a
// stray byte never swallows the key typed after it.
class Utf8Decoder {
 public:
  // The character this byte completes, if any.
  std::optional<char32_t> Take(uint8_t byte);

 private:
  char32_t partial_ = 0;
  int missing_ = 0;  // continuation bytes still to come
};

}  // namespace ohmpair
