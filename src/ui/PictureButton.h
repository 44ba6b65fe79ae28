#pragma once
// TPictureButton: a button that shows a picture (a greyed one while disabled) instead of text.
// It never takes the keyboard focus. Its action name is its window text and its tooltip, so
// screen readers and test drivers find it; BM_CLICK presses it.

#include "ui/Bitmap.h"
#include "ui/Control.h"

#include <functional>

struct TPictureButtonArgs {
    HWND Parent = nullptr;
    int Left = 0, Top = 0, Width = 0, Height = 0; // 96-DPI units
    TPixels Picture;       // drawn at 96 DPI; scaled with the rest of the window
    TPixels GreyedPicture; // shown while the button is disabled
    std::string Action;    // "Close", "Next", ...
    bool Flat = false;     // no frame until the mouse is over it
    bool Enabled = true;
};

class TPictureButton : public TCustomControl {
  public:
    ~TPictureButton() override;
    void Create(const TPictureButtonArgs& Args);
    // Runs OnClick when the button is enabled, as a mouse click does.
    void Click();

    std::function<void()> OnClick;

  protected:
    LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam) override;
    void Paint(HDC DC, const RECT& Area) override;

  private:
    bool MouseInside(LPARAM LParam) const;
    void SetState(bool Pressed, bool Hot);

    TBitmap FPicture, FGreyedPicture;
    bool FFlat = false;
    bool FTracking = false; // the mouse button went down here and is held
    bool FPressed = false;
    bool FHot = false;
    HWND FTip = nullptr;
};
