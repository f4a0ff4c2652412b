#include <unistd.h>

#include "console.h"

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// A POSIX terminal takes the bytes as they are.
void PrepareConsole() {}

bool IsTerminal(StandardStream stream) {
  return isatty(stream == StandardStream::Input ? STDIN_FILENO : STDOUT_FILENO) == 1;
}
