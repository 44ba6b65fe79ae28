#include "ui/Dpi.h"

#include <windows.h>

int ScreenDpi() {
    static const int Dpi = [] {
        HDC dc = GetDC(nullptr);
        const int value = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
        if (dc)
            ReleaseDC(nullptr, dc);
        return value > 0 ? value : 96;
    }();
    return Dpi;
}

int Scale(int Value) {
    return MulDiv(Value, ScreenDpi(), 96);
}
