#pragma once
// The programs that a run must not work around: every process whose program file lies in the
// host folder (the host itself, which may hold nothing open at the time, and would write its
// preferences back when it ends), and, through the Restart Manager where the system has it,
// every program that uses a file the run will write or a set it may save. Before a run changes
// anything they are found, may be asked to close as the system asks at log-off, and may be
// started again afterwards.

#include <string>
#include <vector>

struct TRunningProgram {
    unsigned long ProcessId = 0;
    std::string Name; // as the user knows it: the Restart Manager's name, else the file's name
    std::string Path; // the program file with its full path; empty when it cannot be read
};

// The running programs that use Files or whose program file lies in HostDir, this process
// excepted, each once, in the order found.
std::vector<TRunningProgram> FindRunningPrograms(const std::string& HostDir,
                                                 const std::vector<std::string>& Files);

// The names of Programs, Separator between them.
std::string ProgramNames(const std::vector<TRunningProgram>& Programs, const char* Separator);

// The files whose users a run into HostDir asks about: the language file it puts there and the
// sets it may save.
std::vector<std::string> RunFiles(const std::string& HostDir, const std::string& LanguageFile,
                                  const std::vector<std::string>& Sets);

// Asks each program to close: every top-level window of it is asked whether the session may end
// (WM_QUERYENDSESSION, as at log-off), told that it ends and sent WM_CLOSE; a program whose window
// refuses is not closed. Waits up to TimeoutMs in all for them to end. Gives those still running.
std::vector<TRunningProgram> ClosePrograms(const std::vector<TRunningProgram>& Programs,
                                           unsigned long TimeoutMs);

// Starts each program file of Programs again (each once), in its own folder; those that do not
// start are passed over.
void StartProgramsAgain(const std::vector<TRunningProgram>& Programs);
