/*
 * Keeps one process-wide DPI, read lazily from the screen on first use, which Scale uses to turn
 * 96-DPI units into device pixels; WindowDpi asks the system per window where it can.
 */
#include "ui/Dpi.h"

namespace {
int SystemDpi() {
    HDC dc = GetDC(nullptr);
    const int value = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc)
        ReleaseDC(nullptr, dc);
    return value > 0 ? value : 96;
}

int& CurrentDpi() {
    static int dpi = SystemDpi();
    return dpi;
}
} // namespace

int ScreenDpi() {
    return CurrentDpi();
}

void SetScreenDpi(int Dpi) {
    CurrentDpi() = Dpi > 0 ? Dpi : 96;
}

int Scale(int Value) {
    // MulDiv rounds: at 144 DPI, 11 units give 16.5, so 17 pixels.
    return MulDiv(Value, ScreenDpi(), 96);
}

int WindowDpi(HWND Window) {
    // Windows 10 (1607) and later; looked up, so the program still starts on older systems.
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto getDpi = reinterpret_cast<TGetDpiForWindow>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    const int dpi = getDpi && Window ? static_cast<int>(getDpi(Window)) : 0;
    return dpi > 0 ? dpi : SystemDpi();
}
