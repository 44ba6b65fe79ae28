#pragma once
// TPanel: a window that holds controls, with an outer bevel, a border, a background colour and
// a centred caption. Its aligned children follow its size.

#include "ui/Control.h"

enum class TBevel { None, Raised, Lowered };

struct TPanelArgs {
    HWND Parent = nullptr;
    int Left = 0, Top = 0, Width = 0, Height = 0; // 96-DPI units
    TBevel BevelOuter = TBevel::None;
    int BevelWidth = 1;           // 96-DPI units
    int BorderWidth = 0;          // 96-DPI units, inside the bevel
    COLORREF Color = CLR_INVALID; // CLR_INVALID: the button face
    std::string Caption;
    bool ShowCaption = true; // false: the caption only names the panel
    bool Visible = true;
};

class TPanel : public TCustomControl {
  public:
    void Create(const TPanelArgs& Args);
    // The area inside the bevel and the border, in client coordinates.
    RECT InnerRect() const;
    // The colour it fills its area with: its own, or the button face (always in high contrast).
    COLORREF BackColour() const;
    // Places the aligned children again (done on every change of size).
    void Realign();

    TAlignList Children;

  protected:
    LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam) override;
    void Paint(HDC DC, const RECT& Area) override;

  private:
    TBevel FBevel = TBevel::None;
    int FBevelWidth = 0, FBorderWidth = 0; // 96-DPI units
    COLORREF FColor = CLR_INVALID;
    bool FShowCaption = true;
};

// Draws Width lines of a raised or lowered bevel just inside Box and shrinks Box by them.
void DrawBevel(HDC DC, RECT& Box, TBevel Bevel, int Width);
