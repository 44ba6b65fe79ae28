#pragma once
// The program-wide part of the user interface: the main window, the standard error message
// box for exceptions that leave an event handler, and the request to end the program.

#include <exception>
#include <functional>
#include <string>

#include <windows.h>

struct TApplication {
    std::string Title = "Setup"; // caption of the program's own message boxes
    HWND MainWindow = nullptr;   // owner of those message boxes
    bool Terminated = false;     // set by Terminate; the event loop then ends
    // When set, message boxes are not shown: their text goes here and the answer is the
    // box's default button.
    std::function<void(const std::string&)> MessageSink;

    // A modal message box owned by the main window; gives the button pressed.
    int ShowMessage(const std::string& Text, UINT Flags = MB_OK) const;
    // The standard error message box: the exception's text and an error icon.
    void ShowException(const std::exception& E) const;
    // Asks the event loop to end (posts WM_QUIT) and sets Terminated.
    void Terminate();
    // Runs an event handler; an exception that leaves it is shown by ShowException.
    void Invoke(const std::function<void()>& Handler) const;
};

extern TApplication Application;
