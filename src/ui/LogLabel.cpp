#include "ui/LogLabel.h"

#include <algorithm>

namespace {
const char* const LogClass = "SetupLogLabel";

// Text cut at CR LF, CR or LF; a break at the end gives a final empty piece.
std::vector<std::string> Pieces(const std::string& Text) {
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
                ++i;
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}
} // namespace

void TLogLabel::Create(const TLogLabelArgs& Args) {
    RegisterClassOnce(LogClass, 0);
    TControl::Create(LogClass, WS_VISIBLE, 0, Args.Parent, 0, 0, 0, 0);
    Add(Args.Text, false);
}

void TLogLabel::SetScrollOrigin(POINT Origin) {
    if (Origin.x == FOrigin.x && Origin.y == FOrigin.y)
        return;
    FOrigin = Origin;
    InvalidateRect(FHandle, nullptr, FALSE);
}

void TLogLabel::Add(const std::string& Text, bool SameLine) {
    const std::vector<std::string> pieces = Pieces(Text);
    // An empty log takes the text as its first line, whatever SameLine says.
    const bool empty = FLines.empty() || (FLines.size() == 1 && FLines.front().empty());
    if (empty) {
        FLines.assign(1, pieces.front());
        FWidth = 0;
    } else if (SameLine) {
        FLines.back() += pieces.front();
    } else {
        FLines.push_back(pieces.front());
    }
    Measure(LineCount() - 1);
    const int first = LineCount() - 1;
    for (size_t i = 1; i < pieces.size(); ++i) {
        FLines.push_back(pieces[i]);
        Measure(LineCount() - 1);
    }
    RECT changed{0, LineTop(first), FWidth - FOrigin.x, LineTop(LineCount())};
    InvalidateRect(FHandle, &changed, FALSE);
}

void TLogLabel::Clear() {
    FLines.clear();
    FWidth = 0;
    InvalidateRect(FHandle, nullptr, FALSE);
}

std::string TLogLabel::Text() const {
    std::string text;
    for (size_t i = 0; i < FLines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += FLines[i];
    }
    return text;
}

void TLogLabel::Measure(int Line) {
    HDC dc = GetDC(FHandle);
    const HGDIOBJ old = SelectObject(dc, FFont ? FFont : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    FLineHeight = tm.tmHeight > 0 ? tm.tmHeight : FLineHeight;
    const std::string& text = FLines[Line];
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(FHandle, dc);
    if (size.cx > FWidth)
        FWidth = size.cx;
}

LRESULT TLogLabel::Message(UINT Msg, WPARAM WParam, LPARAM LParam) {
    // Other programs, screen readers among them, read the log as the window's text.
    if (Msg == WM_GETTEXTLENGTH)
        return static_cast<LRESULT>(Text().size());
    if (Msg == WM_GETTEXT) {
        if (WParam == 0 || LParam == 0)
            return 0;
        const std::string text = Text();
        const size_t count = std::min(text.size(), static_cast<size_t>(WParam) - 1);
        char* buffer = reinterpret_cast<char*>(LParam);
        text.copy(buffer, count);
        buffer[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    if (Msg == WM_SETFONT) {
        const LRESULT result = TCustomControl::Message(Msg, WParam, LParam);
        FWidth = 0;
        for (int i = 0; i < LineCount(); ++i)
            Measure(i);
        return result;
    }
    return TCustomControl::Message(Msg, WParam, LParam);
}

void TLogLabel::Paint(HDC DC, const RECT& Area) {
    FillRect(DC, &Area, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, GetSysColor(COLOR_WINDOWTEXT));
    // Only the lines that meet the invalid area.
    const int first = std::max(0, static_cast<int>((Area.top + FOrigin.y) / FLineHeight));
    const int last =
        std::min(LineCount() - 1, static_cast<int>((Area.bottom + FOrigin.y) / FLineHeight));
    for (int line = first; line <= last; ++line)
        TextOutA(DC, -FOrigin.x, LineTop(line), FLines[line].c_str(),
                 static_cast<int>(FLines[line].size()));
}
