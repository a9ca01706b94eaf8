// The key decoder: UTF-8, which escape sequence is which PC key, and where each one ends.
#include "console/typed_keys.h"

#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/screen_buffer.h"

namespace ohmpair {

namespace {

constexpr uint8_t kEsc = 0x1B;
// Longer than any key sequence a terminal sends; the bytes of a longer one
// are still read to its end, but not kept.
constexpr std::size_t kMaxSequence = 32;

bool IsParameter(uint8_t byte) { return byte >= 0x30 && byte <= 0x3F; }
bool IsIntermediate(uint8_t byte) { return byte >= 0x20 && byte <= 0x2F; }
bool IsFinal(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

// Keys that CSI and SS3 share: ESC [ A and ESC O A are both Up, depending on
// the cursor key mode.
int CursorScanCode(char final) {
  switch (final) {
    case 'A':
      return 72;
    case 'B':
      return 80;
    case 'C':
      return 77;
    case 'D':
      return 75;
    case 'H':
      return 71;
    case 'F':
      return 79;
    case 'E':
      return 76;  // keypad 5
    default:
      return 0;
  }
}

// ESC [ n ~, as xterm, rxvt, screen, tmux and the Linux console send them.
int TildeScanCode(int number) {
  if (number >= 11 && number <= 15) return 59 + number - 11;  // F1..F5
  if (number >= 17 && number <= 21) return 64 + number - 17;  // F6..F10
  switch (number) {
    case 1:
    case 7:
      return 71;  // Home
    case 2:
      return 82;  // Insert
    case 3:
      return 83;  // Delete
    case 4:
    case 8:
      return 79;  // End
    case 5:
      return 73;  // Page Up
    case 6:
      return 81;  // Page Down
    case 23:
      return 133;  // F11
    case 24:
      return 134;  // F12
    default:
      return 0;
  }
}

// The one number of a CSI parameter string ("" or "1" and the like), -1
// for anything else: several numbers mean a modifier (Shift, Ctrl, Alt),
// and none of the keys that has one means anything here.
int OnlyNumber(std::string_view parameters) {
  if (parameters.size() > 5) return -1;
  int number = 0;
  for (char c : parameters) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

std::string CsiKey(std::string_view body) {
  const char final = body.back();
  const int number = OnlyNumber(body.substr(0, body.size() - 1));
  if (number < 0) return "";
  if (final == '~') {
    const int scanCode = TildeScanCode(number);
    return scanCode != 0 ? ExtendedKeyText(scanCode) : "";
  }
  if (number > 1) return "";
  if (final == 'Z') return ExtendedKeyText(15);  // Shift-Tab
  const int scanCode = CursorScanCode(final);
  return scanCode != 0 ? ExtendedKeyText(scanCode) : "";
}

std::string Ss3Key(std::string_view body) {
  if (body.size() != 1) return "";  // a modifier before the final byte
  const char final = body[0];
  if (final >= 'P' && final <= 'S') return ExtendedKeyText(59 + final - 'P');  // F1..F4
  if (final == 'M') return kKeyEnter;                                          // keypad Enter
  // The numeric keypad in application mode types what is written on it.
  if (final >= 'p' && final <= 'y') return std::string(1, static_cast<char>('0' + final - 'p'));
  constexpr std::string_view kKeypadFrom = "jklmnoX";
  constexpr std::string_view kKeypadTo = "*+,-./=";
  if (const auto at = kKeypadFrom.find(final); at != std::string_view::npos) {
    return std::string(1, kKeypadTo[at]);
  }
  const int scanCode = CursorScanCode(final);
  return scanCode != 0 ? ExtendedKeyText(scanCode) : "";
}

// The key of a whole sequence the common terminals send; "" for one that
// stands for no PC key (a mouse report, a focus change, a paste bracket, a
// key with a modifier).
std::string CommonKey(std::string_view sequence) {
  if (sequence.starts_with("\x1b[[") && sequence.size() == 4) {
    const char final = sequence[3];  // the Linux console's F1..F5
    return final >= 'A' && final <= 'E' ? ExtendedKeyText(59 + final - 'A') : "";
  }
  if (sequence.starts_with("\x1b[")) return CsiKey(sequence.substr(2));
  if (sequence.starts_with("\x1bO")) return Ss3Key(sequence.substr(2));
  return "";
}

}  // namespace

std::string CharacterKeyText(char32_t character) {
  if (character == '\r' || character == '\n') return kKeyEnter;
  if (character == 8 || character == 127) return kKeyBackspace;
  if (character == 0) return std::string("\0\x03", 2);
  if (character < 0x80) return std::string(1, static_cast<char>(character));
  const int code = Cp437FromUnicode(character);
  return code >= 0 ? std::string(1, static_cast<char>(code)) : "";
}

std::string ExtendedKeyText(int scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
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

KeyDecoder::KeyDecoder(std::vector<KeySequence> terminalKeys, Narrow narrow)
    : terminalKeys_(std::move(terminalKeys)), narrow_(narrow) {}

void KeyDecoder::Take(uint8_t byte, std::vector<std::string>& keys) {
  if (state_ != State::Ground && state_ != State::Mouse) {
    if (sequence_.size() < kMaxSequence) {
      sequence_ += static_cast<char>(byte);
    } else {
      tooLong_ = true;
    }
  }
  switch (state_) {
    case State::Ground:
      if (byte == kEsc) {
        state_ = State::Escape;
        sequence_.assign(1, static_cast<char>(kEsc));
        tooLong_ = false;
        utf8_ = Utf8Decoder{};  // Esc breaks off a half-typed character
      } else {
        TakeCharacter(byte, keys);
      }
      return;
    case State::Escape:
      if (byte == '[') {
        state_ = State::Csi;
      } else if (byte == 'O') {
        state_ = State::Ss3;
      } else if (byte == kEsc) {
        // Esc Esc: Alt with whatever the second Esc begins.
        alt_ = true;
        sequence_.assign(1, static_cast<char>(kEsc));
      } else if (byte >= '0' && byte <= '9') {
        state_ = State::Ground;
        Emit(kKeyEscape, keys);
        TakeCharacter(byte, keys);
      } else {
        state_ = State::Ground;
        if (std::string key = TerminalKey(sequence_); !key.empty()) {
          Emit(std::move(key), keys);
        } else if (narrow_ == nullptr && byte >= 0x80) {
          // Alt with a character of several bytes: the rest of it goes too.
          utf8_.Take(byte);
          altCharacter_ = utf8_.Partial();
        }
        alt_ = false;
      }
      return;
    case State::Csi:
      if (sequence_ == "\x1b[M") {
        state_ = State::Mouse;  // X10: three bytes follow, of any value
        mouseBytes_ = 3;
      } else if (sequence_ == "\x1b[[") {
        state_ = State::LinuxFunction;
      } else if (IsFinal(byte)) {
        Complete(keys);
      } else if (!IsParameter(byte) && !IsIntermediate(byte)) {
        Abandon(byte, keys);
      }
      return;
    case State::Ss3:
      if (IsFinal(byte)) {
        Complete(keys);
      } else if (!IsParameter(byte)) {
        Abandon(byte, keys);
      }
      return;
    case State::LinuxFunction:
      if (IsFinal(byte)) {
        Complete(keys);
      } else {
        Abandon(byte, keys);
      }
      return;
    case State::Mouse:
      if (--mouseBytes_ == 0) {
        state_ = State::Ground;
        alt_ = false;
      }
      return;
  }
}

void KeyDecoder::TimeOut(std::vector<std::string>& keys) {
  if (state_ == State::Escape) {
    state_ = State::Ground;
    Emit(kKeyEscape, keys);
    return;
  }
  state_ = State::Ground;
  alt_ = false;
}

void KeyDecoder::TakeCharacter(uint8_t byte, std::vector<std::string>& keys) {
  std::optional<char32_t> character;
  if (narrow_ != nullptr) {
    character = narrow_(byte);
  } else {
    const bool continues = altCharacter_ && (byte & 0xC0) == 0x80;
    character = utf8_.Take(byte);
    if (continues) {
      altCharacter_ = utf8_.Partial();
      return;  // the Alt key's character, dropped
    }
    altCharacter_ = false;
  }
  if (!character) return;
  if (std::string key = CharacterKeyText(*character); !key.empty()) Emit(std::move(key), keys);
}

void KeyDecoder::Complete(std::vector<std::string>& keys) {
  state_ = State::Ground;
  std::string key;
  if (!tooLong_) {
    key = TerminalKey(sequence_);
    if (key.empty()) key = CommonKey(sequence_);
  }
  if (!key.empty()) {
    Emit(std::move(key), keys);
  } else {
    alt_ = false;
  }
}

void KeyDecoder::Emit(std::string key, std::vector<std::string>& keys) {
  if (alt_) {
    alt_ = false;
    return;
  }
  keys.push_back(std::move(key));
}

// A byte that cannot belong to the sequence ends it unread; the byte itself
// is read afresh, so an Esc starts the next sequence and a stray control
// character is not lost.
void KeyDecoder::Abandon(uint8_t byte, std::vector<std::string>& keys) {
  state_ = State::Ground;
  alt_ = false;
  Take(byte, keys);
}

std::string KeyDecoder::TerminalKey(const std::string& bytes) const {
  for (const KeySequence& known : terminalKeys_) {
    if (known.Bytes == bytes) return known.Key;
  }
  return "";
}

}  // namespace ohmpair
