#pragma once
// TScrollBox: a sunken window that shows a part of a larger content with its scroll bars; a bar
// is shown only while the content does not fit. The thumb moves the content while it is dragged.
// The content window covers the box and paints itself from the scroll origin it is given, so its
// size is not bound by the system's limits on window sizes. The content follows every change at
// once; a change of the bars' range, which is slow on some systems, reaches the bars at most
// every kRangeDelay milliseconds, and the last one always does.

#include "ui/Control.h"

// Content that a scroll box shows.
class TScrollable {
  public:
    virtual ~TScrollable() = default;
    // The size of the whole content in pixels.
    virtual SIZE Extent() const = 0;
    // The content point to show at the top left of the window (negative within the margin).
    virtual void SetScrollOrigin(POINT Origin) = 0;
};

struct TScrollBoxArgs {
    HWND Parent = nullptr;
    int Left = 0, Top = 0, Width = 0, Height = 0; // 96-DPI units
};

class TScrollBox : public TCustomControl {
  public:
    void Create(const TScrollBoxArgs& Args);
    // Window, a child of this box, shows Content with a margin (96-DPI units) around it.
    void SetContent(TControl& Window, TScrollable& Content, int Margin);
    // Takes the content's extent anew (after it grew or shrank); keeps the position in range.
    void ContentChanged();
    int Position() const { return FPos[1]; } // vertical, in pixels
    void SetPosition(int Value);             // limited to the range
    int MaxPosition() const;                 // the position that shows the content's end
    void ScrollToEnd() { SetPosition(MaxPosition()); }

    static constexpr UINT kRangeDelay = 100; // milliseconds

  protected:
    LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam) override;

  private:
    int Extent(int Bar) const;  // the content with its margins; 0 horizontal, 1 vertical
    int Visible(int Bar) const; // the client size
    void Scroll(int Bar, int Position);
    // Gives the bars the content's range and page; Now false lets a recent update delay it.
    void UpdateBars(bool Now);
    TControl* FWindow = nullptr;
    TScrollable* FContent = nullptr;
    int FMargin = 0; // 96-DPI units
    int FPos[2] = {0, 0};
    int FBarMax[2] = {-1, -1}; // what the bars were last given
    int FBarPage[2] = {-1, -1};
    DWORD FLastRangeUpdate = 0;
    bool FRangePending = false;
    bool FUpdating = false;
    bool FAtEnd = false; // the view shows the content's end
};
