#pragma once
// TPageControl: pages of controls of which one is shown at a time; the pages have no tabs, so
// only the program changes the page.

#include "ui/Panel.h"

#include <vector>

struct TPageControlArgs {
    HWND Parent = nullptr;
    int Left = 0, Top = 0, Width = 0, Height = 0; // 96-DPI units
};

class TPageControl : public TCustomControl {
  public:
    void Create(const TPageControlArgs& Args);
    // Creates Page inside the control as its next page, hidden; Caption names it.
    void AddPage(TPanel& Page, const std::string& Caption);
    int PageCount() const { return static_cast<int>(FPages.size()); }
    TPanel* ActivePage() const;
    // Shows Page and hides the others; the focus, if it was on a page, moves to the first
    // control of Page.
    void SetActivePage(TPanel& Page);

  protected:
    LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam) override;
    void Paint(HDC DC, const RECT& Area) override;

  private:
    RECT PageRect() const;
    std::vector<TPanel*> FPages;
    TPanel* FActive = nullptr;
};
