#include "dllsearch/DllSearch.h"

#include <windows.h>

#include <string>

namespace {
constexpr IMAGE_LOAD_CONFIG_DIRECTORY LoadConfiguration() {
    IMAGE_LOAD_CONFIG_DIRECTORY config{};
    config.Size = sizeof(config);
    config.Reserved1 = LOAD_LIBRARY_SEARCH_SYSTEM32; // DependentLoadFlags
    return config;
}
} // namespace

// The load configuration that the linker points the image at (it looks the name up), filled
// before any code runs. Windows 10 and later load the image's dependent DLLs with
// DependentLoadFlags.
extern "C" {
extern const IMAGE_LOAD_CONFIG_DIRECTORY _load_config_used;
}
const IMAGE_LOAD_CONFIG_DIRECTORY _load_config_used = LoadConfiguration();

namespace {
// The DLLs that the program delay-loads and those that the system loads on demand for it
// (themes, window manager, shell, property system, crypto, version and profile helpers).
// A name missing from the system is passed over.
const char* const kSystemDlls[] = {
    "user32.dll",   "gdi32.dll",     "advapi32.dll",       "shell32.dll",  "ole32.dll",
    "oleaut32.dll", "shlwapi.dll",   "shcore.dll",         "uxtheme.dll",  "dwmapi.dll",
    "propsys.dll",  "cryptbase.dll", "version.dll",        "profapi.dll",  "textshaping.dll",
    "msimg32.dll",  "oleacc.dll",    "userenv.dll",        "apphelp.dll",  "windows.storage.dll",
    "imm32.dll",    "comdlg32.dll",  "kernel.appcore.dll", "cfgmgr32.dll", "sspicli.dll",
};

// How a system DLL is loaded by full path, once the search is limited.
DWORD FullPathFlags = 0;
} // namespace

void RestrictDllSearch() {
    using TSetDefaultDllDirectories = BOOL(WINAPI*)(DWORD);
    // Looked up, so that a Windows 7 without the update that added it still starts.
    const auto setDefault = reinterpret_cast<TSetDefaultDllDirectories>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return;
    SetDllDirectoryA(""); // at least the current folder leaves the search
    // A full path then makes the loader look for the DLL's own imports beside it.
    FullPathFlags = LOAD_WITH_ALTERED_SEARCH_PATH;
}

void PreloadSystemDlls() {
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    const std::string system = std::string(folder, length) + "\\";
    for (const char* name : kSystemDlls)
        LoadLibraryExA((system + name).c_str(), nullptr, FullPathFlags);
    // By name: the manifest redirects this name to the side-by-side common controls 6, which a
    // full path would bypass (giving the old version). The redirection comes before any folder.
    LoadLibraryA("comctl32.dll");
}
