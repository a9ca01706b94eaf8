// Scripted keys, screen cells and whole calculator runs, for the shell's tests.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/memory_console.h"
#include "shell/driver.h"
#include "shell/program_state.h"

namespace ohmpair::testing {

// Queues a key script: each piece that is an extended key (code 0 and a scan
// code, such as kKeyPageDown) is one key, every other piece is one key per
// character.
inline void Type(MemoryConsole& console, std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) {
    if (piece.size() == 2 && piece[0] == '\0') {
      console.QueueKey(std::string(piece));
    } else {
      console.QueueKeys(piece);
    }
  }
}

// Columns from..to of one screen row as the code points they hold.
inline std::string CellText(const ScreenBuffer& screen, int row, int from, int to) {
  std::string text;
  for (int column = from; column <= to; ++column) {
    text += static_cast<char>(screen.At(row, column).Ch);
  }
  return text;
}

// A whole calculator run on the in-memory console, from start-up until Q or
// until the scripted keys run out (the screen then shows where it waited).
struct Session {
  MemoryConsole console;
  ProgramState state;
  bool quit = false;
  int status = -1;

  Session(std::string_view commandTail, std::initializer_list<std::string_view> keys) {
    Type(console, keys);
    try {
      status = RunProgram(console, state, commandTail);
      quit = true;
    } catch (const KeysExhausted&) {
    }
  }
};

}  // namespace ohmpair::testing
