// The program entry of Setup.exe.

#include "ui/Application.h"
#include "wizard/MainUnit.h"

#include <commctrl.h>
#include <objbase.h>

#include <memory>

namespace {
// Setup.exe runs from a download folder among other files: only system DLLs may be loaded.
void RestrictDllSearch() {
    using TSetDefaultDllDirectories = BOOL(WINAPI*)(DWORD);
    // Looked up, so that a Windows 7 without the update that added it still starts.
    const auto setDefault = reinterpret_cast<TSetDefaultDllDirectories>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDefault)
        setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
    else
        SetDllDirectoryA(""); // at least the current folder leaves the search
}
} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    RestrictDllSearch();
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES |
                                            ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    // The shell's folder dialog needs COM on this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int exitCode = 0;
    {
        std::unique_ptr<TSetupForm> form;
        try {
            form = std::make_unique<TSetupForm>();
        } catch (const std::exception& E) {
            Application.ShowException(E);
            exitCode = 1;
        }
        // Start-up that ended the program leaves the window unshown.
        if (form && !Application.Terminated) {
            form->Show();
            exitCode = TForm::Run();
        }
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return exitCode;
}
