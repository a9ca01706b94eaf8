// What every fuzz target checks the same way: a fault stops the run, and a message is safe to show.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace ohmpair::fuzz {

// libFuzzer saves the input of any abort, so a broken promise is one too.
[[noreturn]] inline void Fault(const char* what) {
  std::fprintf(stderr, "fault: %s\n", what);
  std::abort();
}

// A message shown on a terminal: no byte that could act on it, and short
// however long the input it quotes.
inline void CheckMessage(std::string_view message) {
  if (message.size() > 400) Fault("message too long");
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) Fault("control byte in a message");
  }
}

}  // namespace ohmpair::fuzz
