#include "ui/Layout.h"

#include <algorithm>

namespace {
// Window's font selected into a memory device context of the screen while the object lives: it
// measures as the window's own does, without a round trip to the window system.
class TFontDC {
  public:
    explicit TFontDC(HWND Window) : FDC(CreateCompatibleDC(nullptr)) {
        auto font = reinterpret_cast<HFONT>(SendMessageA(Window, WM_GETFONT, 0, 0));
        FOld = SelectObject(FDC, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    }
    ~TFontDC() {
        SelectObject(FDC, FOld);
        DeleteDC(FDC);
    }
    TFontDC(const TFontDC&) = delete;
    TFontDC& operator=(const TFontDC&) = delete;
    HDC DC() const { return FDC; }

  private:
    HDC FDC;
    HGDIOBJ FOld;
};
} // namespace

SIZE TextSize(HWND Window, const std::string& Text, int WrapWidth, UINT Format) {
    const TFontDC dc(Window);
    RECT r{0, 0, WrapWidth > 0 ? WrapWidth : 0, 0};
    const UINT flags = DT_CALCRECT | Format | (WrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    DrawTextA(dc.DC(), Text.c_str(), static_cast<int>(Text.size()), &r, flags);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc.DC(), &tm);
    // An empty text still takes one line.
    return SIZE{r.right - r.left, std::max<LONG>(r.bottom - r.top, tm.tmHeight)};
}

int LineHeight(HWND Window) {
    const TFontDC dc(Window);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc.DC(), &tm);
    return tm.tmHeight;
}

RECT WorkArea(HWND Window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoA(MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST), &monitor))
        return monitor.rcWork;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

SIZE WindowSizeForClient(int Width, int Height, DWORD Style, DWORD ExStyle, int Dpi) {
    RECT frame{0, 0, Width, Height};
    // Windows 10 (1607) and later; looked up, so the program still starts on older systems.
    using TAdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = reinterpret_cast<TAdjustForDpi>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("user32.dll"), "AdjustWindowRectExForDpi")));
    if (!adjustForDpi || !adjustForDpi(&frame, Style, FALSE, ExStyle, static_cast<UINT>(Dpi)))
        AdjustWindowRectEx(&frame, Style, FALSE, ExStyle);
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}
