// The program entry of Setup.exe.

#include "dllsearch/DllSearch.h"
#include "wizard/SetupRun.h"

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // First: every DLL beyond KERNEL32 and msvcrt is loaded after this.
    RestrictDllSearch();
    PreloadSystemDlls();
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES |
                                            ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    // The shell's folder dialog needs COM on this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const int exitCode = RunSetup(GetCommandLineA());
    if (SUCCEEDED(com))
        CoUninitialize();
    return exitCode;
}
