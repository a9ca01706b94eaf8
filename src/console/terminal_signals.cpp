// The terminal's signal handlers: restored on every ending signal, resize and Ctrl-Z noted.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "console/terminal_internal.h"

namespace ohmpair::terminal {

namespace {

// Signals whose default action ends the process; each must leave the
// terminal usable.
constexpr std::array kEndingSignals = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGBUS,
                                       SIGFPE,  SIGILL,  SIGABRT, SIGALRM, SIGUSR1, SIGUSR2,
                                       SIGPIPE, SIGXCPU, SIGXFSZ, SIGSYS};
// Signals the main loop acts on, outside the handler, where curses may be
// called.
constexpr std::array kNotedSignals = {SIGWINCH, SIGTSTP, SIGCONT};

// Everything a handler touches is set up before the handlers go in and
// stays unchanged while they are in.
termios g_original{};
char g_restore[512];
std::size_t g_restoreSize = 0;
int g_wake[2] = {-1, -1};
// The terminal once more, opened without blocking for the handlers alone:
// setting O_NONBLOCK on stdout would change it for the shell as well.
int g_terminal = -1;
std::atomic<bool> g_resized{false};
std::atomic<bool> g_suspend{false};
std::atomic<bool> g_resumed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

struct sigaction g_previousEnding[kEndingSignals.size()];
struct sigaction g_previousNoted[kNotedSignals.size()];
bool g_installedEnding[kEndingSignals.size()] = {};
bool g_installedNoted[kNotedSignals.size()] = {};

// A crash from stack overflow needs a stack of its own to restore on.
alignas(16) char g_alternateStack[64 * 1024];

// How long a handler waits, at the most, for a terminal that takes no
// output: what does not fit by then is given up rather than have the
// process hang with every signal blocked.
constexpr int kWriteWaits = 10;
constexpr int kWriteWaitMs = 20;

void WriteWithoutHanging(int fd, const char* data, std::size_t size) {
  // Output stopped by Ctrl-S (flow control the user turned back on, or
  // a stop sent before the program started) goes again.
  tcflow(fd, TCOON);
  for (int waits = 0; size > 0;) {
    const ssize_t done = write(fd, data, size);
    if (done > 0) {
      data += done;
      size -= static_cast<std::size_t>(done);
    } else if (done < 0 && errno == EINTR) {
      continue;
    } else if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waits++ < kWriteWaits) {
      pollfd writable{fd, POLLOUT, 0};
      poll(&writable, 1, kWriteWaitMs);
    } else {
      return;
    }
  }
}

void OnEndingSignal(int signalNumber) {
  RestoreTerminal();
  // SA_RESETHAND has put the default action back; it takes effect as soon as
  // this handler returns and the signal is unblocked, so the exit status is
  // the usual one for the signal.
  raise(signalNumber);
}

void OnNotedSignal(int signalNumber) {
  const int savedErrno = errno;
  if (signalNumber == SIGWINCH) g_resized = true;
  if (signalNumber == SIGTSTP) g_suspend = true;
  if (signalNumber == SIGCONT) g_resumed = true;
  const char byte = 0;
  [[maybe_unused]] const ssize_t ignored = write(g_wake[1], &byte, 1);
  errno = savedErrno;
}

// Installs handler for sig unless the signal was ignored at start (nohup,
// or a shell without job control): that choice belongs to whoever started
// the program.
bool Install(int sig, void (*handler)(int), int flags, struct sigaction& previous) {
  if (sigaction(sig, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return false;
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags | SA_ONSTACK;
  sigfillset(&action.sa_mask);
  return sigaction(sig, &action, nullptr) == 0;
}

}  // namespace

bool InstallSignalHandlers(const termios& original, const std::string& restore) {
  if (pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  if (const char* name = ttyname(STDOUT_FILENO)) {
    g_terminal = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
  g_original = original;
  g_restoreSize = std::min(restore.size(), sizeof g_restore);
  std::memcpy(g_restore, restore.data(), g_restoreSize);

  stack_t stack{};
  stack.ss_sp = g_alternateStack;
  stack.ss_size = sizeof g_alternateStack;
  sigaltstack(&stack, nullptr);

  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    g_installedEnding[i] =
        Install(kEndingSignals[i], OnEndingSignal, SA_RESETHAND, g_previousEnding[i]);
  }
  for (std::size_t i = 0; i < kNotedSignals.size(); ++i) {
    g_installedNoted[i] = Install(kNotedSignals[i], OnNotedSignal, SA_RESTART, g_previousNoted[i]);
  }
  return true;
}

void RemoveSignalHandlers() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (g_installedEnding[i]) sigaction(kEndingSignals[i], &g_previousEnding[i], nullptr);
    g_installedEnding[i] = false;
  }
  for (std::size_t i = 0; i < kNotedSignals.size(); ++i) {
    if (g_installedNoted[i]) sigaction(kNotedSignals[i], &g_previousNoted[i], nullptr);
    g_installedNoted[i] = false;
  }
  for (int* fd : {&g_wake[0], &g_wake[1], &g_terminal}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

int WakeFd() { return g_wake[0]; }

NotedSignals TakeNotedSignals() {
  char drain[64];
  while (read(g_wake[0], drain, sizeof drain) > 0) {
  }
  return {g_resized.exchange(false), g_suspend.exchange(false), g_resumed.exchange(false)};
}

void StopUntilContinued() {
  struct sigaction stopNow {};
  stopNow.sa_handler = SIG_DFL;
  struct sigaction ours {};
  sigaction(SIGTSTP, &stopNow, &ours);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
}

void RestoreTerminal() {
  WriteWithoutHanging(g_terminal >= 0 ? g_terminal : STDOUT_FILENO, g_restore, g_restoreSize);
  RestoreModes();
}

void RestoreModes() { tcsetattr(STDOUT_FILENO, TCSANOW, &g_original); }

}  // namespace ohmpair::terminal
