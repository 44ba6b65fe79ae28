#pragma once
// What Setup.exe does with its command line: the wizard as it is without arguments; with
// switches the help, an unattended installation (/SILENT, /VERYSILENT) or the wizard with a
// log file. Gives the program's exit code (TExitCode).

#include <string>

// CommandLine as GetCommandLineA gives it, the program's name first.
int RunSetup(const std::string& CommandLine);
