#pragma once
// Runs the real Setup.exe as its own process, with a command line given byte for byte, and
// watches its windows: message boxes are recorded and answered with OK.

#include <functional>
#include <string>
#include <vector>

struct TSetupProcessResult {
    int ExitCode = -1;                 // -1: it did not end in time and was ended
    std::string Out;                   // its standard output
    std::vector<std::string> BoxTexts; // the message boxes it showed, in order
    bool ShowedWindow = false;         // any visible top-level window other than a box
    bool ShowedHostFolderPage = false; // a visible edit field in such a window (page 1)
    bool ShowedProgressPage = false;   // a visible progress log in such a window (page 4)
};

enum class TWindowAction {
    None,
    CloseWindow,    // the first visible window other than a message box is sent WM_CLOSE
    KillAtFirstBox, // the process is ended (exit code -1) while its first message box is up
};

// Starts Program with the command line "\"Program\" " + Arguments and waits for its end.
// AtBox, when given, is called while each message box is up, before it is answered.
TSetupProcessResult RunSetupProcess(const std::string& Program, const std::string& Arguments,
                                    const std::string& Scratch,
                                    TWindowAction Action = TWindowAction::None,
                                    const std::function<void()>& AtBox = nullptr);
