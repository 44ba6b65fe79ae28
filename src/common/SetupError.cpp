/*
 * Turns system error codes into message text (FormatMessage on Windows, strerror elsewhere) and
 * gives the code of the thread's last failed call.
 */
#include "common/SetupError.h"

#ifdef _WIN32
#include <windows.h>

std::string SysErrorMessage(unsigned long Code) {
    char* buffer = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, Code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text, which is copied here and
    // freed before trimming.
    std::string text = length != 0 ? std::string(buffer, length) : std::string();
    LocalFree(buffer);
    // System messages end with a line break, which is removed here together with any trailing
    // blanks.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (text.empty())
        text = "System error code " + std::to_string(Code);
    return text;
}

unsigned long LastSystemError() { return GetLastError(); }

#else
#include <cerrno>
#include <cstring>

std::string SysErrorMessage(unsigned long Code) { return std::strerror(static_cast<int>(Code)); }

unsigned long LastSystemError() { return static_cast<unsigned long>(errno); }

#endif
