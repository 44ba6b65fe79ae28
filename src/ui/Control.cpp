/*
 * TControl wraps a child window. Create or Attach stores the wrapper in a window property and
 * subclasses the window, so its messages reach the virtual Message. WM_NCDESTROY undoes both and
 * clears FHandle, so either the wrapper or the window may go first. A container passes WM_COMMAND,
 * WM_NOTIFY and WM_DRAWITEM to the child's wrapper through ContainerMessage. TCustomControl keeps
 * its own font and paints through Paint. TAlignList lays controls out one after another within an
 * area.
 */
#include "ui/Control.h"

#include "common/SetupError.h"
#include "ui/Dpi.h"

#include <commctrl.h>

namespace {
const char* const kControlProp = "SetupControl";
}

TControl::~TControl() {
    if (FHandle)
        DestroyWindow(FHandle); // WM_NCDESTROY detaches the wrapper
}

// Left, Top, Width and Height are in 96-DPI units and are passed through Scale. WS_CHILD is always
// added. A failure throws ESetupError with the system's message. The new window takes its parent's
// font, if the parent has one.
void TControl::Create(const char* ClassName, DWORD Style, DWORD ExStyle, HWND Parent, int Left,
                      int Top, int Width, int Height, const std::string& Text) {
    HWND window = CreateWindowExA(ExStyle, ClassName, Text.c_str(), Style | WS_CHILD, Scale(Left),
                                  Scale(Top), Scale(Width), Scale(Height), Parent, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window)
        throw ESetupError("Cannot create a window of class " + std::string(ClassName) + ". " +
                          SysErrorMessage(GetLastError()));
    Attach(window);
    // Not redrawn: a new window is painted whole when it first shows.
    if (Parent)
        if (const LRESULT font = SendMessageA(Parent, WM_GETFONT, 0, 0))
            SendMessageA(FHandle, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
}

// The property, used by FromHandle, and the subclass data both hold this pointer, so the wrapper
// must stay at its address while the window lives.
void TControl::Attach(HWND Window) {
    FHandle = Window;
    SetPropA(Window, kControlProp, this);
    SetWindowSubclass(Window, SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK TControl::SubclassProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam,
                                        UINT_PTR, DWORD_PTR Data) {
    auto* self = reinterpret_cast<TControl*>(Data);
    // WM_NCDESTROY is the window's last message. The subclass and the property are removed before
    // the default handling runs, and clearing FHandle keeps the destructor from destroying the
    // window a second time.
    if (Msg == WM_NCDESTROY) {
        RemoveWindowSubclass(Window, SubclassProc, 0);
        RemovePropA(Window, kControlProp);
        self->FHandle = nullptr;
        return DefSubclassProc(Window, Msg, WParam, LParam);
    }
    return self->Message(Msg, WParam, LParam);
}

LRESULT TControl::Message(UINT Msg, WPARAM WParam, LPARAM LParam) {
    return Default(Msg, WParam, LParam);
}

LRESULT TControl::Default(UINT Msg, WPARAM WParam, LPARAM LParam) {
    return DefSubclassProc(FHandle, Msg, WParam, LParam);
}

// Gives null for windows that carry no wrapper property, such as windows not made or attached
// here.
TControl* TControl::FromHandle(HWND Window) {
    return Window ? static_cast<TControl*>(GetPropA(Window, kControlProp)) : nullptr;
}

// A class of that name already registered in this module is kept as it is. Windows of the class
// use DefWindowProcA, and Attach adds the real handling. COLOR_BTNFACE + 1 is the system's
// convention for a colour-index brush.
void TControl::RegisterClassOnce(const char* ClassName, UINT Style) {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExA(GetModuleHandleA(nullptr), ClassName, &existing))
        return;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = Style;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = ClassName;
    RegisterClassExA(&wc);
}

// Returns true with Result set when the message was handled; otherwise the caller handles it.
bool TControl::ContainerMessage(HWND, UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) {
    switch (Msg) {
    case WM_COMMAND:
        // A menu or accelerator command has a null LParam, finds no wrapper and is left to the
        // caller.
        if (TControl* child = FromHandle(reinterpret_cast<HWND>(LParam))) {
            child->Command(HIWORD(WParam));
            Result = 0;
            return true;
        }
        return false;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(LParam);
        if (TControl* child = FromHandle(header->hwndFrom)) {
            Result = child->Notify(header);
            return true;
        }
        return false;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(LParam);
        TControl* child = FromHandle(item->hwndItem);
        // A child whose DrawItem returns false leaves the message to the caller.
        if (child && child->DrawItem(*item)) {
            Result = TRUE;
            return true;
        }
        return false;
    }
    // This applies to every static or button child, whether or not it has a wrapper.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        // Labels and check boxes lie on the button face of their container.
        auto dc = reinterpret_cast<HDC>(WParam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc,
                     GetSysColor(IsWindowEnabled(reinterpret_cast<HWND>(LParam)) ? COLOR_BTNTEXT
                                                                                 : COLOR_GRAYTEXT));
        Result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        return true;
    }
    default:
        return false;
    }
}

// Left and Top are in pixels in the parent's client coordinates, not in the 96-DPI units that
// Create takes. Width and Height include the non-client frame.
int TControl::Left() const {
    RECT r{};
    GetWindowRect(FHandle, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(FHandle), reinterpret_cast<POINT*>(&r), 2);
    return r.left;
}

int TControl::Top() const {
    RECT r{};
    GetWindowRect(FHandle, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(FHandle), reinterpret_cast<POINT*>(&r), 2);
    return r.top;
}

int TControl::Width() const {
    RECT r{};
    GetWindowRect(FHandle, &r);
    return r.right - r.left;
}

int TControl::Height() const {
    RECT r{};
    GetWindowRect(FHandle, &r);
    return r.bottom - r.top;
}

// Takes pixels in the parent's client coordinates, the same coordinates Left and Top give. A
// control already at 10, 20 with size 100 × 30, asked for those same values, is not moved.
void TControl::SetBounds(int Left, int Top, int Width, int Height) {
    // A layout sets many places again as they are; those cost nothing then.
    RECT r{};
    GetWindowRect(FHandle, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(FHandle), reinterpret_cast<POINT*>(&r), 2);
    if (r.left == Left && r.top == Top && r.right - r.left == Width && r.bottom - r.top == Height)
        return;
    SetWindowPos(FHandle, nullptr, Left, Top, Width, Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TControl::Visible() const {
    return (GetWindowLongA(FHandle, GWL_STYLE) & WS_VISIBLE) != 0;
}

void TControl::SetVisible(bool Value) {
    // SW_SHOWNA shows the window without activating it.
    ShowWindow(FHandle, Value ? SW_SHOWNA : SW_HIDE);
}

bool TControl::Enabled() const {
    return IsWindowEnabled(FHandle) != FALSE;
}

void TControl::SetEnabled(bool Value) {
    if (Enabled() == Value)
        return; // nothing to draw anew
    EnableWindow(FHandle, Value ? TRUE : FALSE);
    InvalidateRect(FHandle, nullptr, TRUE);
}

// Reads the text in the same way as the accessibility code: it allows one extra byte for the NUL
// and keeps only what was copied.
std::string TControl::Caption() const {
    const int length = GetWindowTextLengthA(FHandle);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(FHandle, text.data(), length + 1);
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

void TControl::SetCaption(const std::string& Value) {
    SetWindowTextA(FHandle, Value.c_str());
    InvalidateRect(FHandle, nullptr, TRUE);
}

// A null font is ignored, and the control is redrawn with the new one.
void TControl::SetFont(HFONT Font) {
    if (Font)
        SendMessageA(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font), TRUE);
}

HFONT TControl::Font() const {
    return reinterpret_cast<HFONT>(SendMessageA(FHandle, WM_GETFONT, 0, 0));
}

// WM_SETFONT only stores the handle, and the caller keeps ownership of the font. The low word of
// LParam is the redraw flag. WM_PRINTCLIENT paints the whole client area into the DC it is given,
// while WM_PAINT paints only the invalid rectangle. Both select the stored font around Paint and
// select the old one back afterwards; with no stored font, the DC's own font is used.
LRESULT TCustomControl::Message(UINT Msg, WPARAM WParam, LPARAM LParam) {
    switch (Msg) {
    case WM_SETFONT:
        FFont = reinterpret_cast<HFONT>(WParam);
        if (LOWORD(LParam))
            InvalidateRect(FHandle, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(FFont);
    case WM_PRINTCLIENT: {
        // Paints into the device context given (a picture of the window).
        const auto dc = reinterpret_cast<HDC>(WParam);
        RECT area{};
        GetClientRect(FHandle, &area);
        const HGDIOBJ old = FFont ? SelectObject(dc, FFont) : nullptr;
        Paint(dc, area);
        if (old)
            SelectObject(dc, old);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(FHandle, &ps);
        const HGDIOBJ old = FFont ? SelectObject(dc, FFont) : nullptr;
        Paint(dc, ps.rcPaint);
        if (old)
            SelectObject(dc, old);
        EndPaint(FHandle, &ps);
        return 0;
    }
    default:
        return Default(Msg, WParam, LParam);
    }
}

// Lays controls out in list order, in pixels. A Top control takes the full width at its own
// height, and the remaining area then starts below it. A Left control takes the full height, and
// the remaining area then starts to its right. A Client control fills what remains but does not
// shrink it. For example, in the area 0,0 to 300,200, a Top control 30 high goes to 0,0 at 300 ×
// 30, and a Client control after it gets 0,30 at 300 × 170.
void TAlignList::Realign(const RECT& Area) const {
    RECT rest = Area;
    for (const TItem& item : FItems) {
        TControl& c = *item.Control;
        switch (item.Align) {
        case TAlign::Top:
            c.SetBounds(rest.left, rest.top, rest.right - rest.left, c.Height());
            rest.top += c.Height();
            break;
        case TAlign::Left:
            c.SetBounds(rest.left, rest.top, c.Width(), rest.bottom - rest.top);
            rest.left += c.Width();
            break;
        case TAlign::Client:
            c.SetBounds(rest.left, rest.top, rest.right - rest.left, rest.bottom - rest.top);
            break;
        case TAlign::None:
            break;
        }
    }
}
