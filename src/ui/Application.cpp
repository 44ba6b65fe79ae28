/*
 * Implements the global Application. Message boxes are owned by the main window or diverted to
 * MessageSink with their default answer. ShowException shows an exception's text, Terminate ends
 * the event loop, and Invoke runs handlers with std::exception caught and shown.
 */
#include "ui/Application.h"

#include <vector>

TApplication Application;

namespace {
// The button that Enter presses in a message box of these flags.
int DefaultAnswer(UINT Flags) {
    std::vector<int> buttons;
    switch (Flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        buttons = {IDOK, IDCANCEL};
        break;
    case MB_ABORTRETRYIGNORE:
        buttons = {IDABORT, IDRETRY, IDIGNORE};
        break;
    case MB_YESNOCANCEL:
        buttons = {IDYES, IDNO, IDCANCEL};
        break;
    case MB_YESNO:
        buttons = {IDYES, IDNO};
        break;
    case MB_RETRYCANCEL:
        buttons = {IDRETRY, IDCANCEL};
        break;
    case MB_CANCELTRYCONTINUE:
        buttons = {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
        break;
    default:
        buttons = {IDOK};
    }
    // The MB_DEFBUTTON flags sit in bits 8 and up, so the shift gives an index from 0 to 3. For
    // example MB_YESNO | MB_DEFBUTTON2 gives index 1, which is IDNO. An index beyond the box's
    // buttons falls back to the first button.
    const std::size_t index = (Flags & MB_DEFMASK) >> 8;
    return buttons[index < buttons.size() ? index : 0];
}
} // namespace

int TApplication::ShowMessage(const std::string& Text, UINT Flags) const {
    if (MessageSink) {
        MessageSink(Text);
        return DefaultAnswer(Flags);
    }
    // A main window that is unset or already destroyed leaves the box without an owner.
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
    // An empty handler does nothing; only exceptions derived from std::exception are caught.
    if (!Handler)
        return;
    // No exception may cross the system's window procedure frames.
    try {
        Handler();
    } catch (const std::exception& E) {
        ShowException(E);
    }
}
