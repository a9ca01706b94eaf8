// The terminal's bytes made into the calculator's keys: UTF-8, escape sequences, a lone Esc.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ohmpair {

// The key text for a character typed on the keyboard: Enter as "\r" whether
// the terminal sends CR or LF, backspace as "\b" whether it sends 8 or 127,
// Ctrl-@ (code 0) as the PC reports it ("\0" and 3), other ASCII as itself,
// and anything else as its code page 437 code point. Empty when code page
// 437 cannot show the character, so the key is dropped.
std::string CharacterKeyText(char32_t character);

// The key text of an extended key: code 0, then the PC scan code.
std::string ExtendedKeyText(int scanCode);

// UTF-8 from the terminal, one byte at a time. A malformed sequence is
// dropped up to the byte that breaks it, and that byte starts afresh: a
// stray byte never swallows the key typed after it.
class Utf8Decoder {
 public:
  // The character this byte completes, if any.
  std::optional<char32_t> Take(uint8_t byte);
  // Whether a character has begun and not yet been completed or broken.
  bool Partial() const { return missing_ > 0; }

 private:
  char32_t partial_ = 0;
  int missing_ = 0;  // continuation bytes still to come
};

// A terminal's key sequence and the key text it stands for.
struct KeySequence {
  std::string Bytes;
  std::string Key;
};

// The bytes a terminal sends, turned into whole keys. Escape sequences (CSI
// and SS3 with their parameters and intermediates, the Linux console's
// function keys, X10, SGR and urxvt mouse reports) are read to their end;
// those that stand for a PC key become its extended key text and all others
// are dropped, so that no part of one ever arrives as typed characters.
// Alt with a key (Esc as a prefix) is dropped too, but for Alt with a
// digit: a digit straight after Esc is far more often Esc and a retyped
// entry arriving together than an Alt key, which nothing here uses.
//
// A lone Esc cannot be told from the start of a sequence until nothing more
// has come for a moment: the caller waits that long and calls TimeOut().
class KeyDecoder {
 public:
  // narrow turns a byte of the locale's 8-bit character set into its
  // character, nullopt when it has none; without it the bytes are UTF-8.
  // terminal_keys, the sequences the terminal's own description names, are
  // looked up before the common ones.
  using Narrow = std::optional<char32_t> (*)(uint8_t);
  explicit KeyDecoder(std::vector<KeySequence> terminalKeys = {}, Narrow narrow = nullptr);

  // Appends to keys what this byte completes: nothing, one key, or two (Esc
  // and a digit).
  void Take(uint8_t byte, std::vector<std::string>& keys);
  // Whether bytes are held for the rest of an escape sequence.
  bool Waiting() const { return state_ != State::Ground; }
  // Nothing more came: a lone Esc is the Esc key, the start of a sequence
  // is dropped.
  void TimeOut(std::vector<std::string>& keys);

 private:
  enum class State { Ground, Escape, Csi, Ss3, LinuxFunction, Mouse };

  void TakeCharacter(uint8_t byte, std::vector<std::string>& keys);
  void Complete(std::vector<std::string>& keys);
  void Emit(std::string key, std::vector<std::string>& keys);
  void Abandon(uint8_t byte, std::vector<std::string>& keys);
  std::string TerminalKey(const std::string& bytes) const;

  std::vector<KeySequence> terminalKeys_;
  Narrow narrow_;
  Utf8Decoder utf8_;
  State state_ = State::Ground;
  std::string sequence_;  // from the Esc on; never longer than kMaxSequence
  bool tooLong_ = false;
  bool alt_ = false;           // Esc Esc: the key that follows has Alt
  bool altCharacter_ = false;  // Alt with a UTF-8 character: drop it whole
  int mouseBytes_ = 0;         // an X10 mouse report's bytes still to come
};

}  // namespace ohmpair
