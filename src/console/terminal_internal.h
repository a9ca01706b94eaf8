// What the terminal_*.cpp files share: the terminal type check, the signals, the restore.
#pragma once

// Shared by the terminal_*.cpp files only; keeps curses and terminfo macros
// out of everything else.

#include <termios.h>

#include <string>
#include <vector>

#include "console/typed_keys.h"

namespace ohmpair::terminal {

// Checks TERM against terminfo without writing to the terminal. On success
// returns "" and sets restore to the escapes that give a terminal of this
// type back its normal state, and keys to the key sequences it describes;
// otherwise returns a one-line error.
std::string CheckTerminalType(std::string& restore, std::vector<KeySequence>& keys);

// Handlers for every signal that ends the process restore `original` and
// write `restore` before the default action runs; resize, Ctrl-Z and
// continue are only noted and wake WakeFd(). Must be installed before curses
// starts, since curses adds its own (not async-signal-safe) handlers only
// where none is set. Returns false when the wake pipe cannot be made.
bool InstallSignalHandlers(const termios& original, const std::string& restore);
void RemoveSignalHandlers();

int WakeFd();
struct NotedSignals {
  bool Resized = false;
  bool Suspend = false;
  bool Resumed = false;
};
NotedSignals TakeNotedSignals();

// Stops the process as Ctrl-Z would have; returns after fg.
void StopUntilContinued();

// Puts the terminal back as it was at start: the escapes and the modes, or
// the modes alone when curses has already sent its own escapes. Both are
// async-signal-safe.
void RestoreTerminal();
void RestoreModes();

}  // namespace ohmpair::terminal
