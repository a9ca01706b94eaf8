#include "console/typed_keys.h"

#include "console/console.h"
#include "console/screen_buffer.h"

namespace ohmpair {

std::string CharacterKeyText(char32_t character) {
  if (character == '\r' || character == '\n') return kKeyEnter;
  if (character == 8 || character == 127) return kKeyBackspace;
  if (character == 0) return std::string("\0\x03", 2);
  if (character < 0x80) return std::string(1, static_cast<char>(character));
  const int code = Cp437FromUnicode(character);
  return code >= 0 ? std::string(1, static_cast<char>(code)) : "";
}

std::optional<char32_t> Utf8Decoder::Take(uint8_t byte) {
  if (missing_ > 0 && (byte & 0xC0) == 0x80) {
    partial_ = (partial_ << 6) | (byte & 0x3F);
    if (--missing_ > 0) return std::nullopt;
    return partial_;
  }
  missing_ = 0;  // whatever was pending is broken off
  if (byte < 0x80) return byte;
  if (byte >= 0xC2 && byte <= 0xDF) {
    partial_ = byte & 0x1F;
    missing_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    partial_ = byte & 0x0F;
    missing_ = 2;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    partial_ = byte & 0x07;
    missing_ = 3;
  }
  return std::nullopt;  // a lead byte, or one that cannot start a character
}

}  // namespace ohmpair
