/*
 * Keeps the log as a vector of lines and, alongside it, the widest measured width and the length
 * of the CR LF joined text, so that Extent and WM_GETTEXTLENGTH never walk the whole log. Add and
 * WM_SETFONT feed lines through Measure, which needs the window's DC, so the window must exist
 * before any text goes in. The scroll box moves the view through SetScrollOrigin, and LineTop and
 * LineAt convert between line indexes and client pixels with that origin. The mouse messages,
 * KeyDown and the context menu all end in Select or CopySelection, which share the anchor and
 * range fields.
 */
#include "ui/LogLabel.h"

#include "common/Text.h"
#include "ui/Accessible.h"

#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>

namespace {
const char* const kLogClass = "SetupLogLabel";

// The clipboard while it is open; closed with the object.
class TOpenClipboard {
  public:
    // OpenClipboard fails while another window holds the clipboard, so the result is kept and the
    // destructor closes only what was opened.
    explicit TOpenClipboard(HWND Owner) : FOpen(OpenClipboard(Owner) != FALSE) {}
    ~TOpenClipboard() {
        if (FOpen)
            CloseClipboard();
    }
    TOpenClipboard(const TOpenClipboard&) = delete;
    TOpenClipboard& operator=(const TOpenClipboard&) = delete;
    bool Open() const { return FOpen; }

  private:
    bool FOpen;
};
} // namespace

void TLogLabel::Create(const TLogLabelArgs& Args) {
    RegisterClassOnce(kLogClass, CS_DBLCLKS);
    TControl::Create(kLogClass, WS_VISIBLE | WS_TABSTOP, 0, Args.Parent, 0, 0, 0, 0);
    Add(Args.Text, false);
}

void TLogLabel::SetScrollOrigin(POINT Origin) {
    // An unchanged origin skips the repaint; any move shifts every line, so the whole client area
    // is invalidated.
    if (Origin.x == FOrigin.x && Origin.y == FOrigin.y)
        return;
    FOrigin = Origin;
    InvalidateRect(FHandle, nullptr, FALSE);
}

void TLogLabel::Add(const std::string& Text, bool SameLine) {
    const std::vector<std::string> pieces = LinePieces(Text);
    // An empty log takes the text as its first line, whatever SameLine says.
    const bool empty = FLines.empty() || (FLines.size() == 1 && FLines.front().empty());
    // A replaced log restarts both counters: the first line has no CR LF before it, so the length
    // is just its size.
    if (empty) {
        FLines.assign(1, pieces.front());
        FWidth = 0;
        FTextLength = pieces.front().size();
    } else if (SameLine) {
        FLines.back() += pieces.front();
        FTextLength += pieces.front().size();
    } else {
        FLines.push_back(pieces.front());
        // The 2 counts the CR LF that Text puts before every line after the first. For example,
        // lines "ab" and "c" give 2 + 2 + 1 = 5, the length of "ab\r\nc".
        FTextLength += 2 + pieces.front().size();
    }
    // The last line is measured again even for SameLine, because appended text widens it; FWidth
    // only grows here.
    Measure(LineCount() - 1);
    const int first = LineCount() - 1;
    for (size_t i = 1; i < pieces.size(); ++i) {
        FLines.push_back(pieces[i]);
        FTextLength += 2 + pieces[i].size();
        Measure(LineCount() - 1);
    }
    // Repaints from the first changed line to the bottom of the log. The right edge is the widest
    // line in client pixels, since text is drawn at -FOrigin.x. For example, first 3, line height
    // 13 and origin y 20 give a top of 19.
    RECT changed{0, LineTop(first), FWidth - FOrigin.x, LineTop(LineCount())};
    InvalidateRect(FHandle, &changed, FALSE);
    // Screen readers read the log anew.
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, FHandle, OBJID_CLIENT, CHILDID_SELF);
}

void TLogLabel::Clear() {
    FLines.clear();
    FWidth = 0;
    FTextLength = 0;
    // With FLines empty, HasSelection is false and Extent is zero, whatever else is left.
    FSelAnchor = FSelFirst = FSelLast = -1;
    InvalidateRect(FHandle, nullptr, FALSE);
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, FHandle, OBJID_CLIENT, CHILDID_SELF);
}

std::string TLogLabel::Text() const {
    std::string text;
    // FTextLength equals the joined size, so the string is allocated once.
    text.reserve(FTextLength);
    for (size_t i = 0; i < FLines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += FLines[i];
    }
    return text;
}

void TLogLabel::Select(int First, int Last) {
    if (FLines.empty()) {
        FSelAnchor = FSelFirst = FSelLast = -1;
        return;
    }
    const int last = LineCount() - 1;
    FSelAnchor = std::clamp(First, 0, last);
    FSelFirst = std::min(FSelAnchor, std::clamp(Last, 0, last));
    FSelLast = std::max(FSelAnchor, std::clamp(Last, 0, last));
    InvalidateRect(FHandle, nullptr, FALSE);
}

std::string TLogLabel::SelectedText() const {
    std::string text;
    if (!HasSelection())
        return text;
    for (int i = FSelFirst; i <= FSelLast && i < LineCount(); ++i) {
        if (i > FSelFirst)
            text += "\r\n";
        text += FLines[i];
    }
    return text;
}

bool TLogLabel::CopySelection() const {
    if (!HasSelection())
        return false;
    const std::string text = SelectedText();
    // EmptyClipboard must succeed before SetClipboardData; the clipboard object closes it on every
    // return below.
    const TOpenClipboard clipboard(FHandle);
    if (!clipboard.Open() || !EmptyClipboard())
        return false;
    // One byte more for the terminating NUL that CF_TEXT text needs.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!memory)
        return false;
    if (void* bytes = GlobalLock(memory)) {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
    }
    // The clipboard owns the memory once it has taken it.
    if (!SetClipboardData(CF_TEXT, memory)) {
        // The memory is freed only when the clipboard refused it.
        GlobalFree(memory);
        return false;
    }
    return true;
}

void TLogLabel::SetMenuTexts(const std::string& Copy, const std::string& SelectAll) {
    FCopyText = Copy;
    FSelectAllText = SelectAll;
}

void TLogLabel::Measure(int Line) {
    HDC dc = GetDC(FHandle);
    const HGDIOBJ old = SelectObject(dc, FFont ? FFont : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    // A reported height of 0 keeps the previous value, so FLineHeight stays above 0 for the
    // divisions in Paint.
    FLineHeight = tm.tmHeight > 0 ? tm.tmHeight : FLineHeight;
    const std::string& text = FLines[Line];
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(FHandle, dc);
    if (size.cx > FWidth)
        FWidth = size.cx;
}

int TLogLabel::LineAt(int Y) const {
    const int line = (Y + FOrigin.y) / std::max(1, FLineHeight);
    return std::clamp(line, 0, std::max(0, LineCount() - 1));
}

void TLogLabel::ShowContextMenu(LPARAM Where) {
    POINT at{GET_X_LPARAM(Where), GET_Y_LPARAM(Where)};
    // WM_CONTEXTMENU sends -1 as the position when the menu key or Shift+F10 opens it.
    if (Where == -1) { // from the keyboard: at the top left of the view
        at = POINT{0, 0};
        ClientToScreen(FHandle, &at);
    }
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    // Copy is greyed without a selection, and Select all is greyed on an empty log.
    AppendMenuA(menu, MF_STRING | (HasSelection() ? 0 : MF_GRAYED), kCopyCommand,
                FCopyText.c_str());
    AppendMenuA(menu, MF_STRING | (FLines.empty() ? MF_GRAYED : 0), kSelectAllCommand,
                FSelectAllText.c_str());
    // TPM_RETURNCMD returns the chosen id, or 0 when dismissed, instead of posting WM_COMMAND, so
    // the choice is handled here after the menu is destroyed.
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, FHandle, nullptr));
    DestroyMenu(menu);
    if (chosen == kCopyCommand)
        CopySelection();
    else if (chosen == kSelectAllCommand)
        SelectAll();
}

void TLogLabel::KeyDown(WPARAM Key) {
    // A negative GetKeyState means the high bit is set, that is, the key is held.
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (control && Key == 'A') {
        SelectAll();
        return;
    }
    if (control && (Key == 'C' || Key == VK_INSERT)) {
        CopySelection();
        return;
    }
    // The view moves as in a read-only text field.
    const HWND box = GetParent(FHandle);
    // The keys become the parent scroll box's own scroll messages; -1 marks a key that does not
    // scroll. SB_LINEUP and SB_LINEDOWN have the same values as SB_LINELEFT and SB_LINERIGHT.
    UINT msg = WM_VSCROLL;
    int code = -1;
    switch (Key) {
    case VK_UP:
        code = SB_LINEUP;
        break;
    case VK_DOWN:
        code = SB_LINEDOWN;
        break;
    case VK_PRIOR:
        code = SB_PAGEUP;
        break;
    case VK_NEXT:
        code = SB_PAGEDOWN;
        break;
    case VK_HOME:
        code = SB_TOP;
        break;
    case VK_END:
        code = SB_BOTTOM;
        break;
    case VK_LEFT:
        msg = WM_HSCROLL;
        code = SB_LINEUP;
        break;
    case VK_RIGHT:
        msg = WM_HSCROLL;
        code = SB_LINEDOWN;
        break;
    default:
        break;
    }
    if (code >= 0)
        SendMessageA(box, msg, static_cast<WPARAM>(code), 0);
}

LRESULT TLogLabel::Message(UINT Msg, WPARAM WParam, LPARAM LParam) {
    switch (Msg) {
    case WM_SETFONT: {
        // The base handles the message first, then every line is measured again from a width of 0,
        // because widths taken in the old font no longer hold.
        const LRESULT result = TCustomControl::Message(Msg, WParam, LParam);
        FWidth = 0;
        for (int i = 0; i < LineCount(); ++i)
            Measure(i);
        return result;
    }
    case WM_GETTEXTLENGTH:
        // Taken from the kept counter, without joining the lines.
        return static_cast<LRESULT>(FTextLength);
    case WM_GETTEXT: {
        if (WParam == 0 || LParam == 0)
            return 0;
        const std::string text = Text();
        // WParam is the buffer size including the NUL. For example, WParam 5 with "ab\r\ncd"
        // copies "ab\r\n" and returns 4.
        const size_t count = std::min(text.size(), static_cast<size_t>(WParam) - 1);
        auto* buffer = reinterpret_cast<char*>(LParam);
        std::memcpy(buffer, text.data(), count);
        buffer[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    case WM_SETTEXT:
        // The whole log is replaced; a null text leaves it empty.
        Clear();
        if (LParam)
            Add(reinterpret_cast<const char*>(LParam), false);
        return TRUE;
    case WM_GETDLGCODE:
        // Without DLGC_WANTARROWS the dialog would use the arrows to move the focus, and they
        // would never reach KeyDown.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_GETOBJECT: {
        bool handled = false;
        const LRESULT result = AccessibleObject(FHandle, {ROLE_SYSTEM_TEXT, false, true, nullptr},
                                                WParam, LParam, handled);
        return handled ? result : Default(Msg, WParam, LParam);
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE:
        // The focus rectangle depends on the focus and the keyboard cues, so the view is painted
        // again.
        InvalidateRect(FHandle, nullptr, FALSE);
        return Default(Msg, WParam, LParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(FHandle);
        const int line = LineAt(GET_Y_LPARAM(LParam));
        // Shift extends from the existing anchor; otherwise the clicked line becomes the new
        // anchor. The capture keeps moves outside the view coming while the button is held.
        if ((WParam & MK_SHIFT) && FSelAnchor >= 0)
            Select(FSelAnchor, line);
        else
            Select(line, line);
        FSelecting = true;
        SetCapture(FHandle);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (FSelecting)
            Select(FSelAnchor, LineAt(GET_Y_LPARAM(LParam)));
        return 0;
    case WM_LBUTTONUP:
        if (FSelecting) {
            FSelecting = false;
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Capture taken by another window ends the drag without a button-up.
        FSelecting = false;
        return 0;
    case WM_RBUTTONDOWN:
        // The selection is left as it is, so the context menu copies what was already selected.
        SetFocus(FHandle);
        return 0;
    case WM_CONTEXTMENU:
        ShowContextMenu(LParam);
        return 0;
    case WM_KEYDOWN:
        KeyDown(WParam);
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel scrolls the scroll box, the parent.
        return SendMessageA(GetParent(FHandle), Msg, WParam, LParam);
    default:
        return TCustomControl::Message(Msg, WParam, LParam);
    }
}

void TLogLabel::Paint(HDC DC, const RECT& Area) {
    FillRect(DC, &Area, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(DC, TRANSPARENT);
    // Only the lines that meet the invalid area.
    const int first = std::max(0, static_cast<int>((Area.top + FOrigin.y) / FLineHeight));
    const int last =
        std::min(LineCount() - 1, static_cast<int>((Area.bottom + FOrigin.y) / FLineHeight));
    for (int line = first; line <= last; ++line) {
        const bool selected = HasSelection() && line >= FSelFirst && line <= FSelLast;
        if (selected) {
            const RECT band{Area.left, LineTop(line), Area.right, LineTop(line) + FLineHeight};
            FillRect(DC, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        SetTextColor(DC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
        TextOutA(DC, -FOrigin.x, LineTop(line), FLines[line].c_str(),
                 static_cast<int>(FLines[line].size()));
    }
    // The focus rectangle around the view while the keyboard cues are shown.
    if (GetFocus() == FHandle && !(SendMessageA(FHandle, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
        RECT view{};
        GetClientRect(FHandle, &view);
        DrawFocusRect(DC, &view);
    }
}
