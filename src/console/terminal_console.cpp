// The terminal console: curses started and stopped, the screen shown, keys read and queued.
#include "console/terminal_console.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cwchar>
#include <optional>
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
constexpr std::chrono::milliseconds kEscapeDelay{25};

// Ctrl-L.
const std::string kKeyRepaint = "\f";

// PC text palette order; 8-15 are the bright versions of 0-7.
constexpr short kCursesColors[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

attr_t ColorAttributes(int palette) {
  return static_cast<attr_t>(COLOR_PAIR((palette & 7) + 1)) | ((palette & 8) != 0 ? A_BOLD : 0);
}

// The bytes of the locale's own 8-bit character set.
std::optional<char32_t> LocaleCharacter(uint8_t byte) {
  const wint_t character = btowc(byte);
  if (character == WEOF) return std::nullopt;
  return static_cast<char32_t>(character);
}

// Room enough for the program's screen and its notice on any terminal,
// but no more: curses keeps several cells per terminal cell, so sized by a
// window of thousands of rows and columns it would take gigabytes.
constexpr int kMaxCursesRows = 4 * kScreenRows;
constexpr int kMaxCursesColumns = 4 * kScreenColumns;

// Typed ahead without bound, pasted text would fill memory; once this
// many keys wait, the rest stay unread in the terminal until there is room.
constexpr std::size_t kMaxQueuedKeys = 1024;

// curses takes its first size from LINES and COLUMNS where they are set,
// and from the terminal otherwise; for a terminal far larger than the
// program needs, the two are set to the capped size while it starts.
SCREEN* StartCurses(int rows, int columns) {
  const bool capped = rows > kMaxCursesRows || columns > kMaxCursesColumns;
  std::optional<std::string> linesBefore;
  std::optional<std::string> columnsBefore;
  if (capped) {
    if (const char* value = std::getenv("LINES")) linesBefore = value;
    if (const char* value = std::getenv("COLUMNS")) columnsBefore = value;
    setenv("LINES", std::to_string(std::min(rows, kMaxCursesRows)).c_str(), 1);
    setenv("COLUMNS", std::to_string(std::min(columns, kMaxCursesColumns)).c_str(), 1);
  }
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (capped) {
    const auto putBack = [](const char* name, const std::optional<std::string>& value) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    };
    putBack("LINES", linesBefore);
    putBack("COLUMNS", columnsBefore);
  }
  return screen;
}

bool TerminalSize(int& rows, int& columns) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return false;
  }
  rows = size.ws_row;
  columns = size.ws_col;
  return true;
}

// Ctrl-S and Ctrl-Q stop and restart the terminal's output while flow
// control is on; stopped, the terminal would block every write, the
// program's and a signal handler's alike. They are plain keys while the
// program has the terminal. curses is told, so that it puts these modes
// back after Ctrl-Z.
void FlowControlOff() {
  termios modes{};
  if (tcgetattr(STDOUT_FILENO, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
  tcsetattr(STDOUT_FILENO, TCSANOW, &modes);
  def_prog_mode();
}

}  // namespace

std::unique_ptr<TerminalConsole> TerminalConsole::Open(std::string& error) {
  const char* const notATerminal = "ohmpair: standard input and output must be a terminal";
  if (g_open != nullptr) {
    error = "ohmpair: the terminal is already in use";
    return nullptr;
  }
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    error = notATerminal;
    return nullptr;
  }
  std::string restore;
  std::vector<KeySequence> terminalKeys;
  error = terminal::CheckTerminalType(restore, terminalKeys);
  if (!error.empty()) return nullptr;
  termios original{};
  if (tcgetattr(STDOUT_FILENO, &original) != 0) {
    error = notATerminal;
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
  int rows = 0;
  int columns = 0;
  const bool sizeKnown = TerminalSize(rows, columns);
  g_screen = sizeKnown ? StartCurses(rows, columns) : newterm(nullptr, stdout, stdin);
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
  FlowControlOff();
  // Keys are read and decoded here, not by curses; keypad mode still has
  // the terminal send the key sequences its description names.
  keypad(stdscr, TRUE);

  std::unique_ptr<TerminalConsole> console(new TerminalConsole);
  console->utf8_ = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  console->decoder_ =
      KeyDecoder(std::move(terminalKeys), console->utf8_ ? nullptr : LocaleCharacter);
  console->rows_ = sizeKnown ? rows : LINES;
  console->columns_ = sizeKnown ? columns : COLS;
  console->open_ = true;
  g_open = console.get();
  // A program may leave through exit() with the console still alive.
  static const bool kAtExit = std::atexit(CloseAtExit) == 0;
  (void)kAtExit;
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
  // What the program drew last (after Q, the cleared screen) is shown
  // before the terminal goes back: without an alternate screen it stays.
  // Keys still waiting must not cut that drawing short.
  typeahead(-1);
  Present();
  endwin();
  // endwin's modes are the ones curses saw at start; these are the exact
  // ones the shell had.
  terminal::RestoreModes();
  delscreen(g_screen);
  g_screen = nullptr;
  terminal::RemoveSignalHandlers();
}

void TerminalConsole::SetMode(bool color) {
  if (color && !colorsReady_ && has_colors()) {
    start_color();
    if (COLOR_PAIRS > 8) {
      for (short i = 0; i < 8; ++i)
        init_pair(static_cast<short>(i + 1), kCursesColors[i], COLOR_BLACK);
      colorsReady_ = true;
    }
  }
  // A terminal without colours shows the black-and-white mode either way.
  colorMode_ = color && colorsReady_;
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
      attrset(colorMode_ ? ColorAttributes(cell.Color) : A_NORMAL);
      if (utf8_) {
        const std::string_view glyph = Cp437ToUtf8(cell.Ch);
        mvaddnstr(row - 1, column - 1, glyph.data(), static_cast<int>(glyph.size()));
      } else {
        mvaddch(row - 1, column - 1,
                static_cast<chtype>(static_cast<unsigned char>(Cp437ToAscii(cell.Ch))));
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
  const std::string size = std::to_string(columns_) + "x" + std::to_string(rows_);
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

void TerminalConsole::Service(int timeoutMs) {
  if (decoder_.Waiting()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(
        escapeDeadline_ - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      EndEscape();
      timeoutMs = 0;
    } else if (timeoutMs < 0 || left.count() < timeoutMs) {
      timeoutMs = static_cast<int>(left.count());
    }
  }
  // A full queue reads nothing more; a hangup still shows.
  const bool room = keys_.size() + 2 <= kMaxQueuedKeys;
  pollfd watched[2] = {{STDIN_FILENO, static_cast<short>(room ? POLLIN : 0), 0},
                       {terminal::WakeFd(), POLLIN, 0}};
  const int ready = poll(watched, 2, timeoutMs);
  if (ready < 0) return;  // interrupted: the caller looks again
  if ((watched[1].revents & POLLIN) != 0) {
    const terminal::NotedSignals noted = terminal::TakeNotedSignals();
    if (noted.Suspend) Suspend();
    if (noted.Suspend || noted.Resumed) {
      // Back from a stop, by Ctrl-Z or by anyone else: the shell had the
      // terminal meanwhile and left its own modes and keypad setting.
      reset_prog_mode();
      keypad(stdscr, TRUE);
    }
    if (noted.Suspend || noted.Resized || noted.Resumed) FitToTerminal();
  }
  if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    // The terminal has gone away: nobody is left to type a key, so end as a
    // hangup does, even where hangups were set to be ignored.
    Close();
    std::signal(SIGHUP, SIG_DFL);
    std::raise(SIGHUP);
    _exit(128 + SIGHUP);
  }
  if ((watched[0].revents & POLLIN) != 0) {
    TakeKeys();
  } else if (ready == 0 && decoder_.Waiting() &&
             std::chrono::steady_clock::now() >= escapeDeadline_) {
    EndEscape();
  }
}

// Bytes, not curses' keys: curses knows only the sequences of one terminal
// description, and passes on the bytes of any other as typed keys.
void TerminalConsole::TakeKeys() {
  // A byte completes at most two keys, so whatever is read fits the queue.
  unsigned char bytes[256];
  const std::size_t room = (kMaxQueuedKeys - keys_.size()) / 2;
  const ssize_t got = read(STDIN_FILENO, bytes, std::min(room, sizeof bytes));
  if (got <= 0) return;
  std::vector<std::string> keys;
  for (ssize_t i = 0; i < got; ++i) decoder_.Take(bytes[i], keys);
  if (decoder_.Waiting()) escapeDeadline_ = std::chrono::steady_clock::now() + kEscapeDelay;
  Queue(keys);
}

// Nothing more came after the start of an escape sequence.
void TerminalConsole::EndEscape() {
  std::vector<std::string> keys;
  decoder_.TimeOut(keys);
  Queue(keys);
}

void TerminalConsole::Queue(std::vector<std::string>& keys) {
  for (std::string& key : keys) {
    if (key == kKeyRepaint) {
      // The terminal's screen may have been written over by someone else:
      // show the program's screen again from scratch. No key for the
      // program.
      clearok(curscr, TRUE);
      dirty_ = true;
    } else {
      keys_.push_back(std::move(key));
    }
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
  if (TerminalSize(rows_, columns_)) {
    const int rows = std::min(rows_, kMaxCursesRows);
    const int columns = std::min(columns_, kMaxCursesColumns);
    if (rows != LINES || columns != COLS) resize_term(rows, columns);
  }
  erase();
  clearok(curscr, TRUE);
  dirty_ = true;
}

}  // namespace ohmpair
