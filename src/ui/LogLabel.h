#pragma once
// TLogLabel: the text of a growing log, shown in a scroll box. It keeps its lines and knows the
// size they need (no word wrap); adding a line measures only that line and paints only what is
// visible, so a line costs the same however long the log is.
// Its window text is the whole log (WM_GETTEXT), and to accessibility it is read-only text
// whose value is the log; each change raises EVENT_OBJECT_VALUECHANGE. The user selects whole
// lines with the mouse (Shift extends), all with Ctrl+A, and copies them with Ctrl+C or the
// context menu.

#include "ui/ScrollBox.h"

#include <vector>

struct TLogLabelArgs {
    HWND Parent = nullptr; // the scroll box
    std::string Text;
};

class TLogLabel : public TCustomControl, public TScrollable {
  public:
    void Create(const TLogLabelArgs& Args);
    // Appends Text: as a new line (SameLine false, unless the log is empty) or to the last
    // line. Line breaks inside Text (CR LF, CR or LF) start further lines.
    void Add(const std::string& Text, bool SameLine);
    void Clear();
    // The log: its lines joined by CR LF.
    std::string Text() const;
    int LineCount() const { return static_cast<int>(FLines.size()); }
    int LineHeight() const { return FLineHeight; }
    // Where line Index is painted in the window now (its top, in client pixels).
    int LineTop(int Index) const { return Index * FLineHeight - FOrigin.y; }

    // Selects the lines First to Last (in any order, limited to the log); SelectAll all.
    void Select(int First, int Last);
    void SelectAll() { Select(0, LineCount() - 1); }
    // The selected lines joined by CR LF; empty without a selection.
    std::string SelectedText() const;
    // Puts the selected text on the clipboard; false without a selection or clipboard.
    bool CopySelection() const;
    // The texts of the context menu's items (English as built).
    void SetMenuTexts(const std::string& Copy, const std::string& SelectAll);

    SIZE Extent() const override { return SIZE{FWidth, LineCount() * FLineHeight}; }
    void SetScrollOrigin(POINT Origin) override;

    static constexpr UINT kCopyCommand = 1, kSelectAllCommand = 2; // context menu ids

  protected:
    LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam) override;
    void Paint(HDC DC, const RECT& Area) override;

  private:
    void Measure(int Line);
    int LineAt(int Y) const;
    bool HasSelection() const { return FSelFirst >= 0 && !FLines.empty(); }
    void ShowContextMenu(LPARAM Where);
    void KeyDown(WPARAM Key);
    std::vector<std::string> FLines;
    size_t FTextLength = 0; // of Text(), kept as lines come
    int FLineHeight = 13;
    int FWidth = 0; // of the widest line so far
    POINT FOrigin{0, 0};
    int FSelAnchor = -1, FSelFirst = -1, FSelLast = -1; // selected lines; -1 for none
    bool FSelecting = false;                            // the mouse button is held
    std::string FCopyText = "Copy", FSelectAllText = "Select all";
};
