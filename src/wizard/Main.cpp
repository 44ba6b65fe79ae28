// The program entry of Setup.exe.

#include "dllsearch/DllSearch.h"
#include "ui/Application.h"
#include "wizard/MainUnit.h"

#include <commctrl.h>
#include <objbase.h>

#include <memory>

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
