// The full-screen calculator on the terminal.

#include <cstdio>
#include <exception>
#include <string>

#include "console/terminal_console.h"
#include "shell/driver.h"
#include "shell/program_state.h"

int main(int argc, char** argv) {
  // Every argument is part of the command tail, in which only the letters
  // C, U and P mean anything: there are no options to parse.
  std::string commandTail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandTail += ' ';
    commandTail += argv[i];
  }

  std::string error;
  auto console = ohmpair::TerminalConsole::Open(error);
  if (!console) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  ohmpair::ProgramState state;
  try {
    const int status = ohmpair::RunProgram(*console, state, commandTail);
    console.reset();
    return status;
  } catch (const std::exception& fault) {
    // Give the terminal back before saying anything on it.
    console.reset();
    std::fprintf(stderr, "ohmpair: %s\n", fault.what());
    return 2;
  }
}
