// terminfo's term.h defines macros such as `lines` and `columns`, so it is
// kept to this file.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "console/terminal_internal.h"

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

}  // namespace

std::string CheckTerminalType(std::string& restore) {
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
    for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) AppendCapability(restore, name);
  }
  del_curterm(cur_term);
  return addressable ? "" : cannot;
}

}  // namespace ohmpair::terminal
