// The in-memory console: drawing passed to its screen buffer, keys taken from the queue.
#include "console/memory_console.h"

#include <utility>

namespace ohmpair {

// Runs a scripted session without a terminal: drawing goes straight to the screen buffer, keys
// come from the front of a queue filled beforehand, and tones are only recorded.
void MemoryConsole::SetMode(bool color) { colorMode_ = color; }
void MemoryConsole::Clear() { screen_.Clear(); }
void MemoryConsole::MoveTo(int row, int column) { screen_.MoveTo(row, column); }
void MemoryConsole::ShowCursor(bool shown) { screen_.ShowCursor(shown); }
void MemoryConsole::SetColor(int foreground) { screen_.SetColor(foreground); }
void MemoryConsole::Write(std::string_view text) { screen_.Write(text); }
void MemoryConsole::BlanksUpTo(int column) { screen_.BlanksUpTo(column); }
void MemoryConsole::EndLine() { screen_.EndLine(); }
void MemoryConsole::EraseBack() { screen_.EraseBack(); }

bool MemoryConsole::KeyWaiting() { return !keys_.empty(); }

std::string MemoryConsole::ReadKey() {
  // Throws where a real console would block, which ends the script.
  if (keys_.empty()) throw KeysExhausted{};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void MemoryConsole::Tone(int hertz, int ticks) { tones_.push_back({hertz, ticks}); }

void MemoryConsole::QueueKeys(std::string_view keys) {
  // Splits by byte, so a two-byte extended key must go in through QueueKey to stay one key.
  for (char ch : keys) keys_.emplace_back(1, ch);
}

void MemoryConsole::QueueKey(std::string key) { keys_.push_back(std::move(key)); }

}  // namespace ohmpair
