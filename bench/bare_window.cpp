// The bare window that Setup.exe's start-up is measured against (scripts/bench-startup.sh): a
// top-level window with nothing in it, shown at once. Built three ways: plain; with Setup's
// manifest, the common controls 6 and the DLLs that Setup links (BARE_SETUP_DLLS); and that
// with Setup's DLL preload first (BARE_PRELOAD).

#include <windows.h>

#ifdef BARE_SETUP_DLLS
#include <commctrl.h>
#include <objbase.h>
#endif
#ifdef BARE_PRELOAD
#include "dllsearch/DllSearch.h"
#endif

namespace {
LRESULT CALLBACK WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Msg == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(Window, Msg, WParam, LParam);
}
} // namespace

int WINAPI WinMain(HINSTANCE Instance, HINSTANCE, LPSTR, int) {
#ifdef BARE_PRELOAD
    RestrictDllSearch();
    PreloadSystemDlls();
#endif
#ifdef BARE_SETUP_DLLS
    // What Setup.exe links and loads before its own work begins.
    static const char* const kLinked[] = {"user32",  "gdi32",   "advapi32", "comctl32", "comdlg32",
                                          "shell32", "ole32",   "oleaut32", "oleacc",   "msimg32",
                                          "shlwapi", "uxtheme", "version"};
    for (const char* name : kLinked)
        LoadLibraryA(name);
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES |
                                            ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
#endif
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = Instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "BareWindow";
    RegisterClassA(&windowClass);
    const HWND window = CreateWindowExA(
        0, "BareWindow", "Bare window", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
        CW_USEDEFAULT, 684, 342, nullptr, nullptr, Instance, nullptr);
    ShowWindow(window, SW_SHOW);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
