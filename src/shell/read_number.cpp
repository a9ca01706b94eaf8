// The line editor's keys, and the entry read as a number after Enter.
#include "shell/read_number.h"

#include "console/console.h"
#include "display/typed_number.h"

namespace ohmpair {

namespace {

bool IsPrintable(const std::string& key) {
  if (key.size() != 1) return false;
  const auto code = static_cast<unsigned char>(key[0]);
  return code >= 32 && code <= 126;
}

// Only characters of this entry are ever erased: the prompt and whatever
// stands before it stay.
void EraseLast(Console& console, std::string& entry) {
  if (entry.empty()) return;
  entry.pop_back();
  console.EraseBack();
}

}  // namespace

std::string EditLine(Console& console) {
  std::string entry;
  for (;;) {
    const std::string key = console.ReadKey();
    if (key == kKeyEnter) return entry;
    if (IsPrintable(key)) {
      if (entry.size() < kMaxEntryLength) {
        entry += key;
        console.Write(key);
      }
    } else if (key == kKeyBackspace || key == kKeyLeft) {
      EraseLast(console, entry);
    } else if (key == kKeyEscape) {
      while (!entry.empty()) EraseLast(console, entry);
    }
  }
}

double ReadNumber(Console& console, std::string_view prompt, bool questionMark, bool endLine) {
  console.Write(prompt);
  if (questionMark) console.Write("? ");
  const std::string entry = EditLine(console);
  if (endLine) console.EndLine();
  return NumberFromText(entry);
}

}  // namespace ohmpair
