// Fuzzing the terminal's key decoder with any bytes and pauses.
//
// Input: one byte of settings (bit 0: an 8-bit character set instead of
// UTF-8; bit 1: a terminal description of its own; bits 2..7: a pause
// after every that many bytes, none when 0), then the bytes the terminal
// sends.
//
// What must hold: every key is a key text the program can be given (one
// character, or code 0 and a scan code); one byte completes at most two
// keys and a pause at most one; after a pause nothing is waiting and the
// next plain key comes through as itself; so does any printable character
// typed while no sequence is waiting. Any breach aborts.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/typed_keys.h"

namespace {

[[noreturn]] void Breach(const char* what) {
  std::fprintf(stderr, "breach: %s\n", what);
  std::abort();
}

void CheckKeys(const std::vector<std::string>& keys, std::size_t most) {
  if (keys.size() > most) Breach("too many keys from one byte");
  for (const std::string& key : keys) {
    if (key.size() == 1 && key[0] != '\0') continue;
    if (key.size() == 2 && key[0] == '\0' && key[1] != '\0') continue;
    Breach("not a key text");
  }
}

std::optional<char32_t> Latin1(uint8_t byte) { return byte; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const uint8_t settings = data[0];
  std::vector<ohmpair::KeySequence> own;
  if ((settings & 2) != 0) {
    // The Linux console's keypad 5 and Shift-Tab, and a VT52-style Up.
    own = {{"\x1b[G", ohmpair::ExtendedKeyText(76)},
           {"\x1b\t", ohmpair::ExtendedKeyText(15)},
           {"\x1b"
            "A",
            ohmpair::kKeyUp}};
  }
  ohmpair::KeyDecoder decoder(own, (settings & 1) != 0 ? Latin1 : nullptr);
  const std::size_t pause_every = settings >> 2;

  std::vector<std::string> keys;
  for (std::size_t i = 1; i < size; ++i) {
    const uint8_t byte = data[i];
    const bool plain = !decoder.Waiting() && byte >= 0x20 && byte <= 0x7E;
    keys.clear();
    decoder.Take(byte, keys);
    CheckKeys(keys, 2);
    if (plain && (keys.size() != 1 || keys[0] != std::string(1, static_cast<char>(byte)))) {
      Breach("a printable character typed between sequences was changed");
    }
    if (pause_every != 0 && i % pause_every == 0) {
      keys.clear();
      decoder.TimeOut(keys);
      CheckKeys(keys, 1);
      if (decoder.Waiting()) Breach("still waiting after a pause");
      keys.clear();
      decoder.Take('z', keys);
      if (keys != std::vector<std::string>{"z"}) Breach("the key after a pause was lost");
    }
  }
  return 0;
}
