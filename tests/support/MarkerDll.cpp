// A DLL that betrays being loaded: on attach it writes "<its own path>.marker" holding its path
// and the path of the process that loaded it. Copies of it, named like system DLLs, stand for
// DLLs planted beside a program.

#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE Instance, DWORD Reason, LPVOID) {
    if (Reason != DLL_PROCESS_ATTACH)
        return TRUE;
    char self[MAX_PATH], process[MAX_PATH], marker[MAX_PATH + 8];
    const DWORD length = GetModuleFileNameA(Instance, self, MAX_PATH);
    if (length == 0 || length >= MAX_PATH || !GetModuleFileNameA(nullptr, process, MAX_PATH))
        return TRUE;
    lstrcpyA(marker, self);
    lstrcatA(marker, ".marker");
    const HANDLE file = CreateFileA(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return TRUE;
    DWORD written;
    WriteFile(file, self, lstrlenA(self), &written, nullptr);
    WriteFile(file, " in ", 4, &written, nullptr);
    WriteFile(file, process, lstrlenA(process), &written, nullptr);
    CloseHandle(file);
    return TRUE;
}
