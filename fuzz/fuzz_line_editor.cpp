// Fuzzing the line editor with any key sequence, at any place on the screen.
//
// Input: two bytes choosing where the entry starts and how ReadNumber is
// called, then the keys (see fuzz_keys.h). The screen starts full of marked
// cells, so any cell the editor touches outside its own entry shows up.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/memory_console.h"
#include "display/typed_number.h"
#include "fuzz_keys.h"
#include "shell/read_number.h"

namespace {

using ohmpair::Cell;
using ohmpair::kScreenColumns;
using ohmpair::kScreenRows;

constexpr uint8_t kMarkColor = 5;
constexpr uint8_t kEntryColor = 3;

Cell Mark(int row, int column) {
  return Cell{static_cast<uint8_t>('A' + (row * 7 + column) % 26), kMarkColor};
}

int IndexOf(int row, int column) { return (row - 1) * kScreenColumns + (column - 1); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // A prompt and 255 characters from row 20, column 80 end on row 24, so
  // even the line end after them stays on the screen.
  const int startRow = 1 + data[0] % 20;
  const int startColumn = 1 + (data[1] >> 1) % kScreenColumns;
  const bool targetDialog = (data[1] & 1) != 0;
  const auto keys = ohmpair::fuzz::KeysFromBytes(data + 2, size - 2);

  ohmpair::MemoryConsole console;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (row == kScreenRows && column == kScreenColumns) break;  // writing there scrolls
      console.MoveTo(row, column);
      console.SetColor(Mark(row, column).Color);
      console.Write(std::string(1, static_cast<char>(Mark(row, column).Ch)));
    }
  }
  console.SetColor(kEntryColor);
  console.MoveTo(startRow, startColumn);
  ohmpair::fuzz::QueueAll(console, keys);

  // What the entry must hold, and how far it ever reached.
  std::string entry;
  std::size_t reach = 0;
  bool entered = false;
  for (const std::string& key : keys) {
    if (key == ohmpair::kKeyEnter) {
      entered = true;
      break;
    }
    const auto code = static_cast<unsigned char>(key[0]);
    if (key.size() == 1 && code >= 32 && code <= 126) {
      if (entry.size() < ohmpair::kMaxEntryLength) entry += key;
    } else if (key == ohmpair::kKeyBackspace || key == ohmpair::kKeyLeft) {
      if (!entry.empty()) entry.pop_back();
    } else if (key == ohmpair::kKeyEscape) {
      entry.clear();
    }
    reach = std::max(reach, entry.size());
  }

  double number = 0;
  bool returned = false;
  try {
    number = targetDialog ? ohmpair::ReadNumber(console, "Target value", true, false)
                          : ohmpair::ReadNumber(console, "", false, true);
    returned = true;
  } catch (const ohmpair::KeysExhausted&) {
  }
  if (returned != entered) std::abort();
  if (returned) {
    const double expected = ohmpair::NumberFromText(entry);
    if (!(number == expected || (std::isnan(number) && std::isnan(expected)))) std::abort();
  }

  const ohmpair::ScreenBuffer& screen = console.Screen();
  if (screen.ScrollCount() != 0) std::abort();
  const std::string prompt = targetDialog ? "Target value? " : "";
  const int promptStart = IndexOf(startRow, startColumn);
  const int entryStart = promptStart + static_cast<int>(prompt.size());
  const int entryEnd = entryStart + static_cast<int>(entry.size());
  const int reachEnd = entryStart + static_cast<int>(reach);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const int index = IndexOf(row, column);
      Cell want = Mark(row, column);
      if (row == kScreenRows && column == kScreenColumns) want = Cell{' ', 7};
      if (index >= promptStart && index < entryStart) {
        want = Cell{static_cast<uint8_t>(prompt[static_cast<std::size_t>(index - promptStart)]),
                    kEntryColor};
      } else if (index >= entryStart && index < entryEnd) {
        want = Cell{static_cast<uint8_t>(entry[static_cast<std::size_t>(index - entryStart)]),
                    kEntryColor};
      } else if (index >= entryEnd && index < reachEnd) {
        want = Cell{' ', kEntryColor};  // typed, then erased
      }
      if (!(screen.At(row, column) == want)) std::abort();
    }
  }

  // The cursor stands behind the entry, or at the start of the next row
  // when the tolerance dialog ended the line.
  int cursor = entryEnd;
  if (returned && !targetDialog) cursor = (entryEnd / kScreenColumns + 1) * kScreenColumns;
  if (IndexOf(screen.CursorRow(), screen.CursorColumn()) != cursor) std::abort();
  return 0;
}
