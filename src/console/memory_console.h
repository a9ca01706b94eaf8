// An 80x25 console in memory with scripted keys and a log of tones, for tests and fuzzing.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_buffer.h"

namespace ohmpair {

// Thrown by ReadKey when the scripted keys have run out, which ends a
// scripted session in a test.
struct KeysExhausted : std::exception {
  const char* what() const noexcept override { return "no more scripted keys"; }
};

struct ToneEvent {
  int Hertz;
  int Ticks;
  bool operator==(const ToneEvent&) const = default;
};

// An 80x25 screen in memory with a queue of scripted keys and a log of tones.
class MemoryConsole : public Console {
 public:
  void SetMode(bool color) override;
  void Clear() override;
  void MoveTo(int row, int column) override;
  void ShowCursor(bool shown) override;
  void SetColor(int foreground) override;
  void Write(std::string_view text) override;
  void BlanksUpTo(int column) override;
  void EndLine() override;
  void EraseBack() override;
  bool KeyWaiting() override;
  std::string ReadKey() override;
  void Tone(int hertz, int ticks) override;

  // Every byte is one key ("12\r" is three keys).
  void QueueKeys(std::string_view keys);
  // One key text, such as kKeyPageDown.
  void QueueKey(std::string key);

  const ScreenBuffer& Screen() const { return screen_; }
  const std::vector<ToneEvent>& Tones() const { return tones_; }
  bool ColorMode() const { return colorMode_; }
  std::size_t KeysLeft() const { return keys_.size(); }

 private:
  ScreenBuffer screen_;
  std::deque<std::string> keys_;
  std::vector<ToneEvent> tones_;
  bool colorMode_ = false;
};

}  // namespace ohmpair
