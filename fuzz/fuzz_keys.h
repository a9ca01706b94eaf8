// Fuzz bytes turned into the calculator's keys and queued on the in-memory console.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/memory_console.h"

namespace ohmpair::fuzz {

// Fuzz bytes as keys, the way the keyboard delivers them: byte 0 starts an
// extended key and the byte after it is its scan code (0 81 is Page Down,
// 0 73 Page Up, 0 75 Left arrow); every other byte is one key by itself.
inline std::vector<std::string> KeysFromBytes(const uint8_t* data, std::size_t size) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && i + 1 < size) {
      keys.push_back(std::string(1, '\0') + static_cast<char>(data[++i]));
    } else {
      keys.emplace_back(1, static_cast<char>(data[i]));
    }
  }
  return keys;
}

inline void QueueAll(MemoryConsole& console, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) console.QueueKey(key);
}

}  // namespace ohmpair::fuzz
