#include "console/typed_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/screen_buffer.h"

namespace ohmpair {
namespace {

// Feeds bytes through a decoder and joins the key texts of what comes out.
std::string TypedText(const std::string& bytes) {
  Utf8Decoder decoder;
  std::string keys;
  for (char byte : bytes) {
    if (const auto character = decoder.Take(static_cast<uint8_t>(byte))) {
      keys += CharacterKeyText(*character);
    }
  }
  return keys;
}

TEST(TypedKeysTest, TerminalCodesBecomeThePcKeyTexts) {
  const struct {
    char32_t typed;
    std::string key;
  } cases[] = {
      {'\r', kKeyEnter},     {'\n', kKeyEnter},  {8, kKeyBackspace},
      {127, kKeyBackspace},  {27, kKeyEscape},   {0, std::string("\0\x03", 2)},
      {'q', "q"},            {'\t', "\t"},       {U'é', "\x82"},
      {U'═', "\xCD"},        {U'\u00A0', "\xFF"}, {U'€', ""},
      {U'⌂', ""},  // shows as 127 on the PC, but typed 127 is backspace
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharacterKeyText(c.typed), c.key) << static_cast<unsigned>(c.typed);
  }
}

TEST(TypedKeysTest, Utf8DecodesWholeCharactersOnly) {
  EXPECT_EQ(TypedText("a\xC3\xA9" "b"), "a\x82" "b");                // é, two bytes
  EXPECT_EQ(TypedText("\xE2\x95\x90\xE2\x82\xAC"), "\xCD");          // ═ kept, € dropped
  EXPECT_EQ(TypedText("\xF0\x9F\x98\x80" "x"), "x");                 // four bytes, no cp437 glyph
}

TEST(TypedKeysTest, MalformedBytesNeverSwallowTheNextKey) {
  const struct {
    std::string bytes;
    std::string keys;
  } cases[] = {
      {"\xC3" "k", "k"},             // lead byte cut off by a plain key
      {"\xE2\x95" "m", "m"},         // three-byte sequence cut off after two
      {"\xFF" "l\xC0\xC1" "n", "ln"},  // bytes that can never start a character
      {"\xA9" "z", "z"},             // a stray continuation byte
      {"\xC3\xC3\xA9", "\x82"},      // a new lead byte restarts the character
  };
  for (const auto& c : cases) EXPECT_EQ(TypedText(c.bytes), c.keys) << c.keys;
}

TEST(TypedKeysTest, Cp437FromUnicodeInvertsTheDisplayTable) {
  for (int code = 0x20; code < 256; ++code) {
    if (code == 0x7F) continue;
    const std::string_view utf8 = Cp437ToUtf8(static_cast<uint8_t>(code));
    EXPECT_EQ(TypedText(std::string(utf8)), std::string(1, static_cast<char>(code))) << code;
  }
}

}  // namespace
}  // namespace ohmpair
