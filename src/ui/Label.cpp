/*
 * Creates a static text control that, with AutoSize, resizes itself to its caption after creation
 * and after each caption change.
 */
#include "ui/Label.h"

void TLabel::Create(const TLabelArgs& Args) {
    FAutoSize = Args.AutoSize;
    TControl::Create("STATIC", WS_VISIBLE | SS_LEFT, 0, Args.Parent, Args.Left, Args.Top,
                     Args.Width, Args.Height, Args.Caption);
    if (FAutoSize)
        FitToText();
}

void TLabel::SetCaption(const std::string& Value) {
    TControl::SetCaption(Value);
    if (FAutoSize)
        FitToText();
}

void TLabel::FitToText() {
    HDC dc = GetDC(FHandle);
    // Measures with the control's own font, or the stock GUI font when none is set.
    const HGDIOBJ old = SelectObject(dc, Font() ? Font() : GetStockObject(DEFAULT_GUI_FONT));
    const std::string text = Caption();
    RECT r{0, 0, 0, 0};
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(FHandle, dc);
    // Width is the single-line text width; height is the font's line height, so an empty caption
    // keeps one line.
    SetWindowPos(FHandle, nullptr, 0, 0, r.right, tm.tmHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
