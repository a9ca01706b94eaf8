// The calculator's console on a real terminal, through ncursesw.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/screen_buffer.h"
#include "console/typed_keys.h"

namespace ohmpair {

// The calculator's console on a real terminal, through ncursesw. Drawing
// only changes the in-memory screen; the terminal shows that screen at its
// top left whenever the program waits for a key, and again after a resize or
// a return from Ctrl-Z. While the terminal is smaller than 80x25 it shows a
// notice instead; keys typed meanwhile still reach the program in order.
// Keys are decoded here from the terminal's bytes (see KeyDecoder): only
// whole keys reach the program, never the pieces of an escape sequence.
//
// Only one can be open at a time: it owns the process's terminal and signal
// handling, and gives the terminal back exactly as it found it on every way
// out (destruction, exit, or a signal that ends the process).
class TerminalConsole : public Console {
 public:
  // Checks that stdin and stdout are a terminal that can show a full-screen
  // program, then takes it over. On failure returns null, leaves the
  // terminal untouched and sets error to one line ("ohmpair: ...").
  static std::unique_ptr<TerminalConsole> Open(std::string& error);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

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

  const ScreenBuffer& Screen() const { return screen_; }

 private:
  TerminalConsole() = default;
  static void CloseAtExit();
  void Close();
  void Present();
  void PresentNotice();
  // Waits up to timeout_ms (-1: no limit, but never past the end of a
  // pending Esc's pause) for input or a signal, and takes in the keys that
  // have arrived, as many as the queue has room for.
  void Service(int timeoutMs);
  void TakeKeys();
  void EndEscape();
  void Queue(std::vector<std::string>& keys);
  void Suspend();
  void FitToTerminal();

  ScreenBuffer screen_;
  std::deque<std::string> keys_;
  KeyDecoder decoder_;
  std::chrono::steady_clock::time_point escapeDeadline_;
  // The terminal's own size, which curses is not told beyond a cap.
  int rows_ = 0;
  int columns_ = 0;
  bool open_ = false;
  bool utf8_ = false;
  bool colorMode_ = false;
  bool colorsReady_ = false;
  bool dirty_ = true;
};

}  // namespace ohmpair
