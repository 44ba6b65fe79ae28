// Stands for the running host in the tests: a program with a window that answers as the
// arguments say.
//   /HOLD=file   holds the file open, shared with nobody, while it runs
//   /REFUSE      says no when asked whether the session may end, and ignores WM_CLOSE

#include <windows.h>

#include <cstring>

namespace {
bool Refuse = false;

LRESULT CALLBACK WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
    switch (Msg) {
    case WM_QUERYENDSESSION:
        return Refuse ? FALSE : TRUE;
    case WM_CLOSE:
        if (!Refuse)
            DestroyWindow(Window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(Window, Msg, WParam, LParam);
    }
}
} // namespace

int WINAPI WinMain(HINSTANCE Instance, HINSTANCE, LPSTR CommandLine, int) {
    HANDLE held = INVALID_HANDLE_VALUE;
    const char* hold = std::strstr(CommandLine, "/HOLD=");
    if (hold)
        held = CreateFileA(hold + 6, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    Refuse = std::strstr(CommandLine, "/REFUSE") != nullptr;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = Instance;
    windowClass.lpszClassName = "TessalyTestHost";
    RegisterClassA(&windowClass);
    const HWND window = CreateWindowA("TessalyTestHost", "Tessaly", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                      100, nullptr, nullptr, Instance, nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (held != INVALID_HANDLE_VALUE)
        CloseHandle(held);
    return 0;
}
