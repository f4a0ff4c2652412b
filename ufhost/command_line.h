// How a Windows program's command line splits into arguments, by the rules
// of Microsoft's C runtime (2008 and later), which cmd.exe users write
// for: a doubled quote inside a quoted argument stands for one quote, so
//   ufhost.exe "DTSToDateW(""2004/02/29"")"
// passes DTSToDateW("2004/02/29"). CommandLineToArgvW ends the quoted part
// at a doubled quote instead, and would pass DTSToDateW("2004/02/29).
#pragma once

#include <string>
#include <vector>

// The arguments after the program name of a UTF-8 command line.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);
