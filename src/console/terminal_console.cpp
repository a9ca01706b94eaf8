#include "console/terminal_console.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "console/terminal_internal.h"

namespace ohmpair {

namespace {

// The console that owns the terminal; there can be only one, since the
// terminal and the signal handlers are the process's.
TerminalConsole* g_open = nullptr;
SCREEN* g_screen = nullptr;

// Short enough not to be noticed, long enough for a function key's escape
// sequence to arrive in one piece over a slow link.
constexpr int kEscapeDelayMs = 25;

// PC text palette order; 8-15 are the bright versions of 0-7.
constexpr short kCursesColors[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

attr_t ColorAttributes(int palette) {
  return static_cast<attr_t>(COLOR_PAIR((palette & 7) + 1)) | ((palette & 8) != 0 ? A_BOLD : 0);
}

std::string Extended(int scan_code) {
  return std::string(1, '\0') + static_cast<char>(scan_code);
}

// The PC scan code of a curses key code, 0 for keys the PC has none for.
int ScanCode(int key) {
  if (key >= KEY_F(1) && key <= KEY_F(10)) return 59 + key - KEY_F(1);
  if (key >= KEY_F(13) && key <= KEY_F(22)) return 84 + key - KEY_F(13);  // Shift-F1..F10
  if (key >= KEY_F(25) && key <= KEY_F(34)) return 94 + key - KEY_F(25);  // Ctrl-F1..F10
  switch (key) {
    case KEY_F(11): return 133;
    case KEY_F(12): return 134;
    case KEY_F(23): return 135;
    case KEY_F(24): return 136;
    case KEY_F(35): return 137;
    case KEY_F(36): return 138;
    case KEY_UP: return 72;
    case KEY_DOWN: return 80;
    case KEY_LEFT: return 75;
    case KEY_RIGHT: return 77;
    case KEY_HOME: case KEY_A1: return 71;
    case KEY_END: case KEY_C1: return 79;
    case KEY_PPAGE: case KEY_A3: return 73;
    case KEY_NPAGE: case KEY_C3: return 81;
    case KEY_B2: return 76;
    case KEY_IC: return 82;
    case KEY_DC: return 83;
    case KEY_BTAB: return 15;
    default: return 0;
  }
}

// The key text of a curses function key; empty for keys the program has no
// text for (a mouse event, a resize).
std::string FunctionKeyText(int key) {
  if (key == KEY_ENTER) return kKeyEnter;
  if (key == KEY_BACKSPACE) return kKeyBackspace;
  const int scan_code = ScanCode(key);
  return scan_code != 0 ? Extended(scan_code) : "";
}

}  // namespace

std::unique_ptr<TerminalConsole> TerminalConsole::Open(std::string& error) {
  const char* const not_a_terminal = "ohmpair: standard input and output must be a terminal";
  if (g_open != nullptr) {
    error = "ohmpair: the terminal is already in use";
    return nullptr;
  }
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    error = not_a_terminal;
    return nullptr;
  }
  std::string restore;
  error = terminal::CheckTerminalType(restore);
  if (!error.empty()) return nullptr;
  termios original{};
  if (tcgetattr(STDOUT_FILENO, &original) != 0) {
    error = not_a_terminal;
    return nullptr;
  }

  // The user's locale decides the characters curses can show, but numbers
  // stay in the C form so that no decimal comma creeps into the
  // calculator's own number text.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");

  if (!terminal::InstallSignalHandlers(original, restore)) {
    error = "ohmpair: cannot set up signal handling";
    return nullptr;
  }
  g_screen = newterm(nullptr, stdout, stdin);
  if (g_screen == nullptr) {
    terminal::RemoveSignalHandlers();
    error = "ohmpair: cannot start the terminal";
    return nullptr;
  }
  // cbreak, not raw: Ctrl-C, Ctrl-Z and Ctrl-\ keep reaching the program
  // as signals.
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);

  std::unique_ptr<TerminalConsole> console(new TerminalConsole);
  console->utf8_ = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  console->open_ = true;
  g_open = console.get();
  // A program may leave through exit() with the console still alive.
  static const bool at_exit = std::atexit(CloseAtExit) == 0;
  (void)at_exit;
  return console;
}

TerminalConsole::~TerminalConsole() { Close(); }

void TerminalConsole::CloseAtExit() {
  if (g_open != nullptr) g_open->Close();
}

void TerminalConsole::Close() {
  if (!open_) return;
  open_ = false;
  g_open = nullptr;
  endwin();
  // endwin's modes are the ones curses saw at start; these are the exact
  // ones the shell had.
  terminal::RestoreModes();
  delscreen(g_screen);
  g_screen = nullptr;
  terminal::RemoveSignalHandlers();
}

void TerminalConsole::SetMode(bool color) {
  if (color && !colors_ready_ && has_colors()) {
    start_color();
    if (COLOR_PAIRS > 8) {
      for (short i = 0; i < 8; ++i) init_pair(static_cast<short>(i + 1), kCursesColors[i], COLOR_BLACK);
      colors_ready_ = true;
    }
  }
  // A terminal without colours shows the black-and-white mode either way.
  color_mode_ = color && colors_ready_;
  dirty_ = true;
}

void TerminalConsole::Clear() {
  screen_.Clear();
  dirty_ = true;
}

void TerminalConsole::MoveTo(int row, int column) {
  screen_.MoveTo(row, column);
  dirty_ = true;
}

void TerminalConsole::ShowCursor(bool shown) {
  screen_.ShowCursor(shown);
  dirty_ = true;
}

void TerminalConsole::SetColor(int foreground) { screen_.SetColor(foreground); }

void TerminalConsole::Write(std::string_view text) {
  screen_.Write(text);
  dirty_ = true;
}

void TerminalConsole::BlanksUpTo(int column) {
  screen_.BlanksUpTo(column);
  dirty_ = true;
}

void TerminalConsole::EndLine() {
  screen_.EndLine();
  dirty_ = true;
}

void TerminalConsole::EraseBack() {
  screen_.EraseBack();
  dirty_ = true;
}

bool TerminalConsole::KeyWaiting() {
  Present();
  Service(0);
  return !keys_.empty();
}

std::string TerminalConsole::ReadKey() {
  while (keys_.empty()) {
    Present();
    Service(-1);
  }
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void TerminalConsole::Tone(int, int) { beep(); }

void TerminalConsole::Present() {
  if (!dirty_) return;
  dirty_ = false;
  if (LINES < kScreenRows || COLS < kScreenColumns) {
    PresentNotice();
    return;
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen_.At(row, column);
      attrset(color_mode_ ? ColorAttributes(cell.color) : A_NORMAL);
      if (utf8_) {
        const std::string_view glyph = Cp437ToUtf8(cell.ch);
        mvaddnstr(row - 1, column - 1, glyph.data(), static_cast<int>(glyph.size()));
      } else {
        mvaddch(row - 1, column - 1, static_cast<chtype>(static_cast<unsigned char>(Cp437ToAscii(cell.ch))));
      }
    }
  }
  attrset(A_NORMAL);
  curs_set(screen_.CursorVisible() ? 1 : 0);
  move(screen_.CursorRow() - 1, screen_.CursorColumn() - 1);
  refresh();
}

// A cut-off screen would be misread, so a small terminal shows only why.
void TerminalConsole::PresentNotice() {
  const std::string size = std::to_string(COLS) + "x" + std::to_string(LINES);
  const std::string need = "ohmpair needs at least 80x25;";
  const std::string have = "this terminal is " + size;
  std::vector<std::string> notice = {need + " " + have};
  if (static_cast<int>(notice[0].size()) > COLS) notice = {need, have};

  erase();
  attrset(A_NORMAL);
  const int top = std::max(0, (LINES - static_cast<int>(notice.size())) / 2);
  for (int i = 0; i < static_cast<int>(notice.size()) && top + i < LINES; ++i) {
    const int width = std::min(static_cast<int>(notice[i].size()), COLS);
    mvaddnstr(top + i, (COLS - width) / 2, notice[i].c_str(), width);
  }
  curs_set(0);
  refresh();
}

void TerminalConsole::Service(int timeout_ms) {
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal::WakeFd(), POLLIN, 0}};
  if (poll(watched, 2, timeout_ms) < 0) return;  // interrupted: the caller looks again
  if ((watched[1].revents & POLLIN) != 0) {
    const terminal::NotedSignals noted = terminal::TakeNotedSignals();
    if (noted.suspend) Suspend();
    if (noted.suspend || noted.resumed) {
      // Back from a stop, by Ctrl-Z or by anyone else: the shell had the
      // terminal meanwhile and left its own modes and keypad setting.
      reset_prog_mode();
      keypad(stdscr, TRUE);
    }
    if (noted.suspend || noted.resized || noted.resumed) FitToTerminal();
  }
  if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    // The terminal has gone away: nobody is left to type a key, so end as a
    // hangup does, even where hangups were set to be ignored.
    Close();
    std::signal(SIGHUP, SIG_DFL);
    std::raise(SIGHUP);
    _exit(128 + SIGHUP);
  }
  if ((watched[0].revents & POLLIN) != 0) TakeKeys();
}

// Takes every key curses has, so that nothing waits inside curses while
// poll() sleeps on an empty terminal. Bytes, not curses' wide characters:
// curses drops the key after a malformed UTF-8 sequence along with it.
void TerminalConsole::TakeKeys() {
  for (int ch = getch(); ch != ERR; ch = getch()) {
    std::string key;
    if (ch >= KEY_MIN) {
      key = FunctionKeyText(ch);
    } else if (utf8_) {
      if (const auto character = decoder_.Take(static_cast<uint8_t>(ch))) {
        key = CharacterKeyText(*character);
      }
    } else {
      const wint_t character = btowc(ch);  // the locale's own 8-bit character set
      if (character != WEOF) key = CharacterKeyText(static_cast<char32_t>(character));
    }
    if (!key.empty()) keys_.push_back(std::move(key));
  }
}

void TerminalConsole::Suspend() {
  endwin();
  terminal::RestoreModes();
  terminal::StopUntilContinued();
}

// The terminal may have a new size, and after a stop or a resize its
// contents cannot be trusted: repaint everything.
void TerminalConsole::FitToTerminal() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resize_term(size.ws_row, size.ws_col);
  }
  erase();
  clearok(curscr, TRUE);
  dirty_ = true;
}

}  // namespace ohmpair
