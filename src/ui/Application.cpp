#include "ui/Application.h"

TApplication Application;

int TApplication::ShowMessage(const std::string& Text, UINT Flags) const {
    const HWND owner = MainWindow && IsWindow(MainWindow) ? MainWindow : nullptr;
    return MessageBoxA(owner, Text.c_str(), Title.c_str(), Flags);
}

void TApplication::ShowException(const std::exception& E) const {
    ShowMessage(E.what(), MB_OK | MB_ICONERROR);
}

void TApplication::Terminate() {
    Terminated = true;
    PostQuitMessage(0);
}

void TApplication::Invoke(const std::function<void()>& Handler) const {
    if (!Handler)
        return;
    // No exception may cross the system's window procedure frames.
    try {
        Handler();
    } catch (const std::exception& E) {
        ShowException(E);
    }
}
