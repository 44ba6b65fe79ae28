#include "ui/PageControl.h"

#include "ui/Dpi.h"

namespace {
const char* const kPagesClass = "SetupPageControl";
const int kPageInset = 4; // the frame around the pages, in 96-DPI units
} // namespace

void TPageControl::Create(const TPageControlArgs& Args) {
    RegisterClassOnce(kPagesClass);
    TControl::Create(kPagesClass, WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                     WS_EX_CONTROLPARENT, Args.Parent, Args.Left, Args.Top, Args.Width,
                     Args.Height);
}

RECT TPageControl::PageRect() const {
    RECT r{};
    GetClientRect(FHandle, &r);
    InflateRect(&r, -Scale(kPageInset), -Scale(kPageInset));
    return r;
}

void TPageControl::AddPage(TPanel& Page, const std::string& Caption) {
    TPanelArgs args;
    args.Parent = FHandle;
    args.Caption = Caption; // names the page; there is no tab to show it
    args.ShowCaption = false;
    // Made hidden and in its place: each later move costs a round trip to the window system.
    // The place is set again where the scaling rounds otherwise.
    const RECT r = PageRect();
    const auto design = [](LONG Pixels) { return MulDiv(Pixels, 96, ScreenDpi()); };
    args.Left = design(r.left);
    args.Top = design(r.top);
    args.Width = design(r.right - r.left);
    args.Height = design(r.bottom - r.top);
    args.Visible = false;
    Page.Create(args);
    Page.SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    FPages.push_back(&Page);
}

TPanel* TPageControl::ActivePage() const {
    return FActive;
}

void TPageControl::SetActivePage(TPanel& Page) {
    const HWND focus = GetFocus();
    const bool hadFocus = focus && IsChild(FHandle, focus);
    FActive = &Page;
    for (TPanel* page : FPages)
        if (page != &Page)
            page->SetVisible(false);
    Page.SetVisible(true);
    // Keys typed after a page change must not reach a control of a hidden page.
    if (hadFocus) {
        const HWND first = GetNextDlgTabItem(Page.Handle(), nullptr, FALSE);
        SetFocus(first && IsChild(Page.Handle(), first) ? first : Page.Handle());
    }
}

LRESULT TPageControl::Message(UINT Msg, WPARAM WParam, LPARAM LParam) {
    LRESULT result = 0;
    if (ContainerMessage(FHandle, Msg, WParam, LParam, result))
        return result;
    if (Msg == WM_SIZE) {
        const RECT r = PageRect();
        for (TPanel* page : FPages)
            page->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
        InvalidateRect(FHandle, nullptr, TRUE);
        return 0;
    }
    return TCustomControl::Message(Msg, WParam, LParam);
}

void TPageControl::Paint(HDC DC, const RECT&) {
    RECT box{};
    GetClientRect(FHandle, &box);
    DrawEdge(DC, &box, EDGE_RAISED, BF_RECT);
}
