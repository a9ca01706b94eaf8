// Fuzzing the whole calculator on the in-memory screen with a random key stream.
//
// Input: one byte choosing the command-line letters (C, U, P), then the keys
// (see fuzz_keys.h). The run ends at Q or when the keys run out.
//
// What may be written where: the program's own output stays in rows 1..25,
// columns 1..79, on one row per write, and never moves the screen up. The
// only output allowed past column 79 is the line editor's echo of a typed
// key, which runs over box borders and wraps after column 80 when an entry
// is long; Backspace, Left arrow and Esc erase only cells that echo wrote.
// Any breach aborts, so libFuzzer reports the key stream.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/memory_console.h"
#include "fuzz_keys.h"
#include "shell/driver.h"
#include "shell/program_state.h"

namespace {

using ohmpair::kScreenColumns;
using ohmpair::kScreenRows;

[[noreturn]] void Breach(const char* what) {
  std::fprintf(stderr, "breach: %s\n", what);
  std::abort();
}

class CheckingConsole : public ohmpair::MemoryConsole {
 public:
  void MoveTo(int row, int column) override {
    if (row < 1 || row > kScreenRows || column < 1 || column >= kScreenColumns)
      Breach("cursor moved outside columns 1..79");
    MemoryConsole::MoveTo(row, column);
  }

  void SetColor(int foreground) override {
    if (foreground != ohmpair::kGreen && foreground != ohmpair::kCyan &&
        foreground != ohmpair::kLightGrey) {
      Breach("a colour the program does not use");
    }
    MemoryConsole::SetColor(foreground);
  }

  void Write(std::string_view text) override {
    if (text.empty()) return;
    if (pendingEcho_ && text == lastKey_) {
      pendingEcho_ = false;
      echoes_.push_back(Cursor());
      echoed_.insert(Cursor());
      MemoryConsole::Write(text);
      return;
    }
    pendingEcho_ = false;
    // On the cursor's row, ending at column 79 at the latest.
    if (Screen().CursorColumn() + static_cast<int>(text.size()) - 1 >= kScreenColumns)
      Breach("output past column 79");
    MemoryConsole::Write(text);
  }

  void BlanksUpTo(int column) override {
    pendingEcho_ = false;
    if (column >= kScreenColumns) Breach("blanks up to column 80");
    MemoryConsole::BlanksUpTo(column);
  }

  void EndLine() override {
    pendingEcho_ = false;
    if (Screen().CursorRow() >= kScreenRows) Breach("line end on row 25");
    MemoryConsole::EndLine();
  }

  void EraseBack() override {
    pendingEcho_ = false;
    if (echoes_.empty()) Breach("erase outside the entry");
    const std::pair<int, int> last = echoes_.back();
    echoes_.pop_back();
    MemoryConsole::EraseBack();
    if (Cursor() != last) Breach("erase missed the last echoed cell");
  }

  std::string ReadKey() override {
    std::string key = MemoryConsole::ReadKey();
    // An entry ends with Enter; what it echoed stays but is no longer its.
    if (key == ohmpair::kKeyEnter) echoes_.clear();
    const auto code = static_cast<unsigned char>(key[0]);
    pendingEcho_ = key.size() == 1 && code >= 32 && code <= 126;
    lastKey_ = key;
    return key;
  }

  void Tone(int hertz, int ticks) override {
    const std::pair<int, int> tone{hertz, ticks};
    if (tone != std::pair{500, 3} && tone != std::pair{5000, 1} && tone != std::pair{2000, 2})
      Breach("unknown tone");
    MemoryConsole::Tone(hertz, ticks);
  }

  // Every cell of column 80 holds a blank unless a typed key was echoed
  // there.
  void CheckLastColumn() const {
    for (int row = 1; row <= kScreenRows; ++row) {
      const bool blank = Screen().At(row, kScreenColumns).Ch == ' ';
      if (!blank && echoed_.count({row, kScreenColumns}) == 0) Breach("column 80 written");
    }
    if (echoed_.count({kScreenRows, kScreenColumns}) != 0) Breach("row 25 column 80 written");
  }

 private:
  std::pair<int, int> Cursor() const { return {Screen().CursorRow(), Screen().CursorColumn()}; }

  std::string lastKey_;
  bool pendingEcho_ = false;
  std::vector<std::pair<int, int>> echoes_;  // cells of the entry being typed
  std::set<std::pair<int, int>> echoed_;     // every cell echo ever wrote
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string tail;
  if ((data[0] & 1) != 0) tail += 'c';
  if ((data[0] & 2) != 0) tail += 'u';
  if ((data[0] & 4) != 0) tail += 'p';

  CheckingConsole console;
  ohmpair::fuzz::QueueAll(console, ohmpair::fuzz::KeysFromBytes(data + 1, size - 1));
  ohmpair::ProgramState state;
  bool quit = false;
  try {
    if (ohmpair::RunProgram(console, state, tail) != 0) Breach("exit status");
    quit = true;
  } catch (const ohmpair::KeysExhausted&) {
  }

  if (console.Screen().ScrollCount() != 0) Breach("the screen scrolled");
  console.CheckLastColumn();
  if (quit) {
    // Q leaves a cleared light grey screen.
    if (console.Screen().Text() != std::string(kScreenRows - 1, '\n') ||
        console.Screen().CurrentColor() != ohmpair::kLightGrey) {
      Breach("Q left the screen uncleared");
    }
  }
  return 0;
}
