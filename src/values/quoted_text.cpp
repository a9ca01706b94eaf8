// Quoting input: valid UTF-8 kept, control and stray bytes escaped, long input cut.
#include "values/quoted_text.h"

#include <algorithm>

namespace ohmpair {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence starting text[0], or 0 when it starts
// none: no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t SequenceLength(std::string_view text) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = at(0);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(at(i))) return 0;
  }
  // U+0080 to U+009F are controls too: some terminals take U+009B as CSI.
  if (lead == 0xC2 && at(1) <= 0x9F) return 0;
  return length;
}

void AppendEscaped(std::string& out, unsigned char c) {
  switch (c) {
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\\':
      out += "\\\\";
      return;
    default: {
      constexpr std::string_view kHex = "0123456789abcdef";
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
}

// Whether the byte at text[pos] is one QuotedInput keeps as it is, and how
// many bytes that takes (0 when it would be escaped).
std::size_t KeptLength(std::string_view text, std::size_t pos) {
  const auto c = static_cast<unsigned char>(text[pos]);
  if (c >= 0x20 && c < 0x7F) return 1;
  return c >= 0x80 ? SequenceLength(text.substr(pos)) : 0;
}

}  // namespace

std::string QuotedInput(std::string_view text) {
  std::string out;
  out.reserve(std::min(text.size(), kQuotedCharacters) + 2);
  out.push_back('\'');
  std::size_t pos = 0;
  for (std::size_t shown = 0; pos < text.size() && shown < kQuotedCharacters; ++shown) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (const std::size_t length = c == '\\' ? 0 : KeptLength(text, pos)) {
      out.append(text.substr(pos, length));
      pos += length;
    } else {
      AppendEscaped(out, c);
      ++pos;
    }
  }
  out.push_back('\'');
  if (pos < text.size()) {
    out += "... (";
    out += std::to_string(text.size());
    out += " bytes)";
  }
  return out;
}

std::string ShownName(std::string_view name) {
  // A backslash alone is left as it is: it moves no cursor, and a name such
  // as C:\parts.txt should read as typed.
  for (std::size_t pos = 0; pos < name.size();) {
    const std::size_t length = name[pos] == '\\' ? 1 : KeptLength(name, pos);
    if (length == 0) return QuotedInput(name);
    pos += length;
  }
  return std::string(name);
}

}  // namespace ohmpair
