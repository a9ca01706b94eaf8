// The key decoder: terminal sequences as PC keys, UTF-8, stray bytes, a lone Esc, 8-bit sets.
#include "console/typed_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
      {'\r', kKeyEnter},    {'\n', kKeyEnter},   {8, kKeyBackspace},
      {127, kKeyBackspace}, {27, kKeyEscape},    {0, std::string("\0\x03", 2)},
      {'q', "q"},           {'\t', "\t"},        {U'é', "\x82"},
      {U'═', "\xCD"},       {U'\u00A0', "\xFF"}, {U'€', ""},
      {U'⌂', ""},  // shows as 127 on the PC, but typed 127 is backspace
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharacterKeyText(c.typed), c.key) << static_cast<unsigned>(c.typed);
  }
}

TEST(TypedKeysTest, Utf8DecodesWholeCharactersOnly) {
  EXPECT_EQ(TypedText("a\xC3\xA9"
                      "b"),
            "a\x82"
            "b");                                            // é, two bytes
  EXPECT_EQ(TypedText("\xE2\x95\x90\xE2\x82\xAC"), "\xCD");  // ═ kept, € dropped
  EXPECT_EQ(TypedText("\xF0\x9F\x98\x80"
                      "x"),
            "x");  // four bytes, no cp437 glyph
}

TEST(TypedKeysTest, MalformedBytesNeverSwallowTheNextKey) {
  const struct {
    std::string bytes;
    std::string keys;
  } cases[] = {
      {"\xC3"
       "k",
       "k"},  // lead byte cut off by a plain key
      {"\xE2\x95"
       "m",
       "m"},  // three-byte sequence cut off after two
      {"\xFF"
       "l\xC0\xC1"
       "n",
       "ln"},  // bytes that can never start a character
      {"\xA9"
       "z",
       "z"},                     // a stray continuation byte
      {"\xC3\xC3\xA9", "\x82"},  // a new lead byte restarts the character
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

// The keys a decoder makes of bytes that arrive together, then of a pause.
std::vector<std::string> Keys(KeyDecoder& decoder, const std::string& bytes) {
  std::vector<std::string> keys;
  for (char byte : bytes) decoder.Take(static_cast<uint8_t>(byte), keys);
  decoder.TimeOut(keys);
  return keys;
}

std::vector<std::string> Keys(const std::string& bytes) {
  KeyDecoder decoder;
  return Keys(decoder, bytes);
}

using KeyList = std::vector<std::string>;

TEST(KeyDecoderTest, KeySequencesOfTheCommonTerminalsBecomePcKeys) {
  const std::string f2 = ExtendedKeyText(60);
  const std::string home = kKeyHome;
  const struct {
    std::string bytes;
    KeyList keys;
  } cases[] = {
      {"\x1b[6~", {kKeyPageDown}},
      {"\x1b[5~", {kKeyPageUp}},
      {"\x1b[D", {kKeyLeft}},
      {"\x1bOD", {kKeyLeft}},  // either cursor key mode
      {"\x1b[A", {kKeyUp}},
      {"\x1b[1~", {home}},
      {"\x1b[H", {home}},
      {"\x1bOH", {home}},
      {"\x1b[7~", {home}},
      {"\x1b[4~", {kKeyEnd}},
      {"\x1b[3~", {kKeyDelete}},
      {"\x1bOQ", {f2}},  // xterm, screen, tmux
      {"\x1b[[B", {f2}},
      {"\x1b[12~", {f2}},  // Linux console, rxvt
      {"\x1bOS", {ExtendedKeyText(62)}},
      {"\x1b[24~", {ExtendedKeyText(134)}},
      {"\x1b[Z", {ExtendedKeyText(15)}},
      {"\x1bOM", {kKeyEnter}},                  // keypad Enter
      {"\x1bOp\x1bOy\x1bOn", {"0", "9", "."}},  // application keypad
      // Several at once, and around typed keys.
      {"a\x1b[6~\x1b[6~b\x1b[5~", {"a", kKeyPageDown, kKeyPageDown, "b", kKeyPageUp}},
  };
  for (const auto& c : cases) EXPECT_EQ(Keys(c.bytes), c.keys) << c.bytes.substr(1);
}

TEST(KeyDecoderTest, SequencesWithoutAPcKeyAndAltKeysAreDroppedWhole) {
  const std::string cases[] = {
      "\x1bq",         "\x1bU",
      "\x1bs",         "\x1b\r",
      "\x1b\x7f",      "\x1b ",       // Alt with a key
      "\x1b\xc3\xa9",                 // Alt-é, two bytes
      "\x1b\x1b[6~",   "\x1b\x1bOQ",  // Alt with Page Down, F2
      "\x1b[1;5D",     "\x1b[1;2P",
      "\x1bO2P",       "\x1b[6;3~",         // with modifiers
      "\x1b[M !!",     "\x1b[M\xff\xc3\r",  // X10 mouse, any bytes
      "\x1b[<0;10;5M", "\x1b[<0;10;5m",
      "\x1b[32;10;5M",  // SGR and urxvt mouse
      "\x1b[I",        "\x1b[O",
      "\x1b[200~",     "\x1b[99~",
      "\x1b[1 q",  // focus, paste, unknown
      "\x1b[?1h",      "\x1b[" + std::string(100, '1') + "~",
      "\x1bOz",
  };
  for (const std::string& bytes : cases) {
    // The key typed straight after is neither lost nor changed.
    EXPECT_EQ(Keys(bytes + "k"), KeyList{"k"}) << bytes.substr(1);
  }
  EXPECT_EQ(Keys("\x1b[200~4700\x1b[201~"), (KeyList{"4", "7", "0", "0"}));  // bracketed paste
}

TEST(KeyDecoderTest, EscAloneIsAKeyOnceNothingFollows) {
  KeyDecoder decoder;
  std::vector<std::string> keys;
  decoder.Take(0x1b, keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(decoder.Waiting());
  decoder.TimeOut(keys);
  EXPECT_EQ(keys, KeyList{kKeyEscape});
  EXPECT_FALSE(decoder.Waiting());

  EXPECT_EQ(Keys("\x1b"
                 "3\r"),
            (KeyList{kKeyEscape, "3", kKeyEnter}));  // Esc, then a retyped entry
  EXPECT_EQ(Keys("\x1b\x1b"), KeyList{});            // Alt-Esc
  // A sequence cut off by the pause is dropped; what comes after is read
  // afresh.
  for (const std::string cut : {"\x1b[", "\x1b[1;", "\x1bO", "\x1b[[", "\x1b[M!"}) {
    KeyDecoder cut_off;
    EXPECT_EQ(Keys(cut_off, cut), KeyList{}) << cut.substr(1);
    EXPECT_EQ(Keys(cut_off, "q"), KeyList{"q"}) << cut.substr(1);
  }
}

TEST(KeyDecoderTest, AByteThatCannotContinueASequenceIsReadAfresh) {
  EXPECT_EQ(Keys("\x1b[12\r"), KeyList{kKeyEnter});
  EXPECT_EQ(Keys("\x1b[1\x1b[6~"), KeyList{kKeyPageDown});
  EXPECT_EQ(Keys("\x1bO\x1bOD"), KeyList{kKeyLeft});
  EXPECT_EQ(Keys("\xc3\x1b[5~\xa9"), KeyList{kKeyPageUp});  // Esc breaks off a character
}

TEST(KeyDecoderTest, TheTerminalsOwnSequencesComeFirst) {
  // The Linux console's keypad 5 and a VT52-style Up, which look like a
  // sequence with no key and an Alt key.
  const std::vector<KeySequence> own = {{"\x1b[G", ExtendedKeyText(76)},
                                        {"\x1b"
                                         "A",
                                         kKeyUp}};
  KeyDecoder decoder(own);
  EXPECT_EQ(Keys(decoder,
                 "\x1b[G\x1b"
                 "A\x1b[6~"),
            (KeyList{ExtendedKeyText(76), kKeyUp, kKeyPageDown}));
  EXPECT_EQ(Keys("\x1b[G\x1b"
                 "A"),
            KeyList{});
}

TEST(KeyDecoderTest, EightBitCharacterSetsGoThroughTheirOwnTable) {
  // Latin-1: each byte is its own character.
  KeyDecoder decoder({}, [](uint8_t byte) -> std::optional<char32_t> { return byte; });
  EXPECT_EQ(Keys(decoder, "\xe9\x1b\xe9z\x1b[6~"), (KeyList{"\x82", "z", kKeyPageDown}));
}

}  // namespace
}  // namespace ohmpair
