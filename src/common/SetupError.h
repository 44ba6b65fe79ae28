#pragma once
// The one exception type of the project: its message is the text shown to the user, naming the
// file and the system's reason ("Cannot open file "C:\x.ini". Access is denied.").

#include <stdexcept>
#include <string>

class ESetupError : public std::runtime_error {
  public:
    explicit ESetupError(const std::string& Message) : std::runtime_error(Message) {}
};

// The system's text for an error code (GetLastError on Windows, errno elsewhere), without a
// trailing line break.
std::string SysErrorMessage(unsigned long Code);

// The code of the last failed system call of this thread.
unsigned long LastSystemError();
