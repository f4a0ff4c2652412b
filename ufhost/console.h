// The program's edge to its console: arguments and standard streams carry
// UTF-8 on every platform.
#pragma once

#include <string>
#include <vector>

// The command-line arguments after the program name, as UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Makes a console that shows standard output and error read them as UTF-8.
void PrepareConsole();

enum class StandardStream { Input, Output };

// Whether the stream is a terminal (a console on Windows) rather than a
// pipe or a file.
bool IsTerminal(StandardStream stream);
