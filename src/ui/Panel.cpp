/*
 * Draws a window that holds controls: a background colour, a bevel of stacked one-pixel rings and
 * an optional caption centred inside the bevel. Create stores the look, and Paint combines
 * BackColour, DrawBevel and the caption. Container messages go to ContainerMessage first. Each
 * WM_SIZE places the aligned children in InnerRect, the client area less the scaled bevel and
 * border widths.
 */
#include "ui/Panel.h"

#include "ui/Dpi.h"
#include "ui/HighContrast.h"

namespace {
const char* const kPanelClass = "SetupPanel";
}

void DrawBevel(HDC DC, RECT& Box, TBevel Bevel, int Width) {
    if (Bevel == TBevel::None)
        return;
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF topLeft = Bevel == TBevel::Raised ? light : dark;
    const COLORREF bottomRight = Bevel == TBevel::Raised ? dark : light;
    // Each pass draws one ring: top and left in one colour, then bottom and right, which overwrite
    // the two far corners. It stops early once the box has no area left. For example, Width 2 on a
    // 10 by 10 box leaves it 6 by 6, starting at 2,2.
    for (int i = 0; i < Width && Box.right > Box.left && Box.bottom > Box.top; ++i) {
        auto line = [DC](int x, int y, int w, int h, COLORREF c) {
            SetBkColor(DC, c);
            const RECT r{x, y, x + w, y + h};
            // ETO_OPAQUE with no text fills the rectangle with the background colour, with no
            // brush to create.
            ExtTextOutA(DC, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
        };
        line(Box.left, Box.top, Box.right - Box.left, 1, topLeft);
        line(Box.left, Box.top, 1, Box.bottom - Box.top, topLeft);
        line(Box.left, Box.bottom - 1, Box.right - Box.left, 1, bottomRight);
        line(Box.right - 1, Box.top, 1, Box.bottom - Box.top, bottomRight);
        InflateRect(&Box, -1, -1);
    }
}

void TPanel::Create(const TPanelArgs& Args) {
    RegisterClassOnce(kPanelClass);
    FBevel = Args.BevelOuter;
    // With no bevel, its width counts as 0, so InnerRect does not inset for a bevel that is never
    // drawn.
    FBevelWidth = FBevel == TBevel::None ? 0 : Args.BevelWidth;
    FBorderWidth = Args.BorderWidth;
    FColor = Args.Color;
    FShowCaption = Args.ShowCaption;
    TControl::Create(kPanelClass,
                     (Args.Visible ? WS_VISIBLE : 0) | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                     WS_EX_CONTROLPARENT, Args.Parent, Args.Left, Args.Top, Args.Width, Args.Height,
                     Args.Caption);
}

COLORREF TPanel::BackColour() const {
    // A colour of its own never holds text, but high contrast takes system colours only.
    return FColor == CLR_INVALID || HighContrast() ? GetSysColor(COLOR_BTNFACE) : FColor;
}

RECT TPanel::InnerRect() const {
    RECT r{};
    GetClientRect(FHandle, &r);
    // The bevel and the border are scaled separately and added, then taken from every side.
    const int inset = Scale(FBevelWidth) + Scale(FBorderWidth);
    InflateRect(&r, -inset, -inset);
    return r;
}

void TPanel::Realign() {
    Children.Realign(InnerRect());
}

LRESULT TPanel::Message(UINT Msg, WPARAM WParam, LPARAM LParam) {
    LRESULT result = 0;
    if (ContainerMessage(FHandle, Msg, WParam, LParam, result))
        return result;
    switch (Msg) {
    case WM_SIZE:
        Realign();
        // The caption is centred on the whole area and the bevel follows the edges, so everything
        // is painted again.
        InvalidateRect(FHandle, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        return 1; // Paint fills the whole area
    default:
        return TCustomControl::Message(Msg, WParam, LParam);
    }
}

void TPanel::Paint(HDC DC, const RECT&) {
    RECT box{};
    GetClientRect(FHandle, &box);
    const COLORREF back = BackColour();
    SetBkColor(DC, back);
    ExtTextOutA(DC, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
    // DrawBevel shrinks the box, so the caption is centred inside the bevel and cut off with an
    // ellipsis there.
    DrawBevel(DC, box, FBevel, Scale(FBevelWidth));
    const std::string text = FShowCaption ? Caption() : std::string();
    if (!text.empty()) {
        SetBkMode(DC, TRANSPARENT);
        SetTextColor(DC, GetSysColor(COLOR_BTNTEXT));
        DrawTextA(DC, text.c_str(), static_cast<int>(text.size()), &box,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}
