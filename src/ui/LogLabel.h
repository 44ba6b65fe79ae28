#pragma once
// TLogLabel: the text of a growing log, shown in a scroll box. It keeps its lines and knows the
// size they need (no word wrap); adding a line measures only that line and paints only what is
// visible, so a line costs the same however long the log is.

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

    SIZE Extent() const override { return SIZE{FWidth, LineCount() * FLineHeight}; }
    void SetScrollOrigin(POINT Origin) override;

  protected:
    LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam) override;
    void Paint(HDC DC, const RECT& Area) override;

  private:
    void Measure(int Line);
    std::vector<std::string> FLines;
    int FLineHeight = 13;
    int FWidth = 0; // of the widest line so far
    POINT FOrigin{0, 0};
};
