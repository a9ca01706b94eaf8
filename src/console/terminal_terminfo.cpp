// The terminal type checked against terminfo: the escapes that restore it, its key sequences.
// terminfo's term.h defines macros such as `lines` and `columns`, so it is
// kept to this file.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/terminal_internal.h"
#include "console/typed_keys.h"

namespace ohmpair::terminal {

namespace {

bool Present(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<char*>(-1);
}

// The capability without its padding ("$<5>"): padding is a delay for
// slow terminals, which a signal handler has no business honouring.
void AppendCapability(std::string& out, const char* name) {
  const char* value = tigetstr(name);
  if (!Present(value)) return;
  for (std::string_view rest = value; !rest.empty();) {
    if (rest.starts_with("$<")) {
      const std::size_t end = rest.find('>');
      if (end != std::string_view::npos) {
        rest.remove_prefix(end + 1);
        continue;
      }
    }
    out += rest.front();
    rest.remove_prefix(1);
  }
}

// The PC scan code of each key capability that has one.
struct KeyCapability {
  const char* Name;
  int ScanCode;
};
constexpr KeyCapability kKeyCapabilities[] = {
    {"kcuu1", 72}, {"kcud1", 80}, {"kcub1", 75}, {"kcuf1", 77}, {"khome", 71}, {"ka1", 71},
    {"kend", 79},  {"kc1", 79},   {"kpp", 73},   {"ka3", 73},   {"knp", 81},   {"kc3", 81},
    {"kb2", 76},   {"kich1", 82}, {"kdch1", 83}, {"kcbt", 15},  {"kf11", 133}, {"kf12", 134},
    {"kf23", 135}, {"kf24", 136}, {"kf35", 137}, {"kf36", 138},
};

// F1..F10 alone, with Shift (kf13..kf22) and with Ctrl (kf25..kf34).
int FunctionKeyScanCode(int number) {
  if (number >= 1 && number <= 10) return 59 + number - 1;
  if (number >= 13 && number <= 22) return 84 + number - 13;
  if (number >= 25 && number <= 34) return 94 + number - 25;
  return 0;
}

void AddKey(std::vector<KeySequence>& keys, const char* name, std::string key) {
  const char* value = tigetstr(name);
  // Single bytes (kbs) are characters, read as such.
  if (!Present(value) || value[0] != '\x1b' || value[1] == '\0') return;
  keys.push_back({value, std::move(key)});
}

std::vector<KeySequence> TerminalKeys() {
  std::vector<KeySequence> keys;
  for (const KeyCapability& capability : kKeyCapabilities) {
    AddKey(keys, capability.Name, ExtendedKeyText(capability.ScanCode));
  }
  for (int number = 1; number <= 34; ++number) {
    const int scanCode = FunctionKeyScanCode(number);
    if (scanCode == 0) continue;
    const std::string name = "kf" + std::to_string(number);
    AddKey(keys, name.c_str(), ExtendedKeyText(scanCode));
  }
  AddKey(keys, "kent", kKeyEnter);
  return keys;
}

}  // namespace

std::string CheckTerminalType(std::string& restore, std::vector<KeySequence>& keys) {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') return "ohmpair: TERM is not set";
  const std::string quoted = "terminal type '" + std::string(type) + "'";
  const std::string cannot = "ohmpair: " + quoted + " cannot show a full-screen program";
  if (std::string_view(type) == "dumb") return cannot;

  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
    if (status == 1) return cannot;  // a hardcopy terminal
    if (status == -1) return "ohmpair: no terminfo database found for " + quoted;
    return "ohmpair: " + quoted + " is unknown";
  }
  const bool addressable = Present(tigetstr("cup")) && Present(tigetstr("clear"));
  if (addressable) {
    // A cancel first, so that a half-written escape sequence cannot swallow
    // the rest; then attributes, colours, cursor, keypad, and the normal
    // screen last.
    restore = "\x18";
    for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"})
      AppendCapability(restore, name);
    keys = TerminalKeys();
  }
  del_curterm(cur_term);
  return addressable ? "" : cannot;
}

}  // namespace ohmpair::terminal
