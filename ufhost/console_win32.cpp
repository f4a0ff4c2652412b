#include <windows.h>

#include "command_line.h"
#include "console.h"
#include "wide_text_win32.h"

// The narrow argv holds the arguments in the ANSI code page, which loses
// any character outside it; the wide command line holds them all.
std::vector<std::string> ProgramArguments(int, char**) {
  return SplitCommandLine(NarrowText(GetCommandLineW()));
}

void PrepareConsole() { SetConsoleOutputCP(CP_UTF8); }

bool IsTerminal(StandardStream stream) {
  const HANDLE handle = GetStdHandle(stream == StandardStream::Input ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR;
}
