/*
 * Shows a part of a TScrollable in a child window that covers the client area, and moves that part
 * with the scroll bars and the wheel. Each position change goes through Scroll, which clamps it,
 * records whether the view is at the end, sets the bar's thumb and tells the content its new
 * origin. UpdateBars sends range and page only when they change, and defers a change that comes
 * within kRangeDelay of the last one to timer 1. SetContent must come before the content shows
 * anything, and WM_SIZE and the timer keep a view at the end.
 */
#include "ui/ScrollBox.h"

#include "ui/Dpi.h"

#include <algorithm>

namespace {
const char* const kScrollBoxClass = "SetupScrollBox";
// Index 0 is the horizontal bar and 1 the vertical one, as in FPos, FBarMax and FBarPage.
const int kBars[2] = {SB_HORZ, SB_VERT};
} // namespace

void TScrollBox::Create(const TScrollBoxArgs& Args) {
    RegisterClassOnce(kScrollBoxClass);
    TControl::Create(kScrollBoxClass, WS_VISIBLE | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL,
                     WS_EX_CLIENTEDGE | WS_EX_CONTROLPARENT, Args.Parent, Args.Left, Args.Top,
                     Args.Width, Args.Height);
    UpdateBars(true);
}

void TScrollBox::SetContent(TControl& Window, TScrollable& Content, int Margin) {
    FWindow = &Window;
    FContent = &Content;
    FMargin = Margin;
    ContentChanged();
}

int TScrollBox::Extent(int Bar) const {
    if (!FContent)
        return 0;
    const SIZE size = FContent->Extent();
    // The margin goes on both sides: content 500 high with Scale(FMargin) 6 gives 512.
    return 2 * Scale(FMargin) + (Bar == 0 ? size.cx : size.cy);
}

int TScrollBox::Visible(int Bar) const {
    RECT r{};
    GetClientRect(FHandle, &r);
    return Bar == 0 ? r.right : r.bottom;
}

int TScrollBox::MaxPosition() const {
    // With extent 512 and client height 300 this is 212; content that fits gives 0.
    return std::max(0, Extent(1) - Visible(1));
}

void TScrollBox::ContentChanged() {
    UpdateBars(false);
    if (FWindow && (FWindow->Width() != Visible(0) || FWindow->Height() != Visible(1)))
        FWindow->SetBounds(0, 0, Visible(0), Visible(1));
    // Re-clamps both positions against the new extent and client size, which also renews FAtEnd
    // and the content's origin.
    Scroll(0, FPos[0]);
    Scroll(1, FPos[1]);
}

void TScrollBox::SetPosition(int Value) {
    Scroll(1, Value);
}

void TScrollBox::Scroll(int Bar, int Position) {
    const int limit = std::max(0, Extent(Bar) - Visible(Bar));
    FPos[Bar] = std::clamp(Position, 0, limit);
    // Content that fits has limit 0, so its position 0 counts as at the end.
    if (Bar == 1)
        FAtEnd = FPos[1] == limit;
    // While a range update waits, the bars are left alone; the deferred UpdateBars sends this
    // position along with the range.
    if (!FRangePending) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_POS;
        info.nPos = FPos[Bar];
        SetScrollInfo(FHandle, kBars[Bar], &info, TRUE);
    }
    if (FContent)
        FContent->SetScrollOrigin(POINT{FPos[0] - Scale(FMargin), FPos[1] - Scale(FMargin)});
}

void TScrollBox::UpdateBars(bool Now) {
    // Showing or hiding a bar resizes the client area, which sends WM_SIZE back here.
    if (FUpdating)
        return;
    int max[2], page[2];
    bool changed = false;
    for (int bar = 0; bar < 2; ++bar) {
        // nMax is the last pixel: an extent of 512 gives 511, and a page of the client size; the
        // system hides a bar whose page exceeds its range.
        max[bar] = std::max(0, Extent(bar) - 1);
        page[bar] = std::max(0, Visible(bar));
        changed = changed || max[bar] != FBarMax[bar] || page[bar] != FBarPage[bar];
    }
    if (!changed)
        return;
    const DWORD now = GetTickCount();
    // Unsigned subtraction keeps working when the tick count wraps; the timer is armed only once
    // per pending update.
    if (!Now && now - FLastRangeUpdate < kRangeDelay) {
        if (!FRangePending)
            SetTimer(FHandle, 1, kRangeDelay, nullptr);
        FRangePending = true;
        return;
    }
    FUpdating = true;
    FRangePending = false;
    FLastRangeUpdate = now;
    for (int bar = 0; bar < 2; ++bar) {
        FBarMax[bar] = max[bar];
        FBarPage[bar] = page[bar];
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMax = max[bar];
        info.nPage = static_cast<UINT>(page[bar]);
        info.nPos = FPos[bar];
        SetScrollInfo(FHandle, kBars[bar], &info, TRUE);
    }
    FUpdating = false;
}

LRESULT TScrollBox::Message(UINT Msg, WPARAM WParam, LPARAM LParam) {
    LRESULT result = 0;
    if (ContainerMessage(FHandle, Msg, WParam, LParam, result))
        return result;
    switch (Msg) {
    case WM_SIZE: {
        // A bar that comes or goes changes the view; a view at the end stays there.
        const bool atEnd = FAtEnd;
        // atEnd is read first because ContentChanged re-clamps the position against the new size
        // and recomputes FAtEnd.
        UpdateBars(true);
        ContentChanged();
        if (atEnd)
            ScrollToEnd();
        return 0;
    }
    case WM_TIMER:
        if (WParam == 1) {
            // Killed first, so the timer fires once per pending update; Now true forces the
            // deferred range out.
            KillTimer(FHandle, 1);
            const bool atEnd = FAtEnd;
            UpdateBars(true);
            ContentChanged();
            if (atEnd)
                ScrollToEnd();
        }
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const int bar = Msg == WM_HSCROLL ? 0 : 1;
        // A page is the client size less one 16-pixel line, at least 1: a client 300 high pages by
        // 284.
        const int line = 16, page = std::max(1, Visible(bar) - line);
        int pos = FPos[bar];
        switch (LOWORD(WParam)) {
        case SB_LINEUP:
            pos -= line;
            break;
        case SB_LINEDOWN:
            pos += line;
            break;
        case SB_PAGEUP:
            pos -= page;
            break;
        case SB_PAGEDOWN:
            pos += page;
            break;
        case SB_TOP:
            pos = 0;
            break;
        case SB_BOTTOM:
            // The full extent overshoots; Scroll clamps it to the last position.
            pos = Extent(bar);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // SIF_TRACKPOS gives the thumb's 32-bit drag position, unlike the 16-bit value in
            // WParam.
            SCROLLINFO info{sizeof(info), SIF_TRACKPOS, 0, 0, 0, 0, 0};
            GetScrollInfo(FHandle, kBars[bar], &info);
            pos = info.nTrackPos;
            break;
        }
        default:
            break;
        }
        Scroll(bar, pos);
        return 0;
    }
    case WM_MOUSEWHEEL:
        // One notch of WHEEL_DELTA scrolls 48 pixels; a positive delta moves the view up.
        Scroll(1, FPos[1] - GET_WHEEL_DELTA_WPARAM(WParam) * 48 / WHEEL_DELTA);
        return 0;
    default:
        return TCustomControl::Message(Msg, WParam, LParam);
    }
}
