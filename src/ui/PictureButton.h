#pragma once
// TPictureButton: a push button (an owner-drawn BUTTON) that shows a picture, a greyed one while
// disabled, instead of text. It takes the focus with Tab, shows a focus rectangle when the
// keyboard cues are on and is pressed with Space, a click or BM_CLICK. Its window text is its
// action name and its tooltip; to accessibility it is a push button of that name.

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

class TPictureButton : public TControl {
  public:
    ~TPictureButton() override;
    void Create(const TPictureButtonArgs& Args);
    // Runs OnClick when the button is enabled, as a mouse click does.
    void Click();
    // Draws the pictures anew for the DPI, the colours and the contrast mode in effect.
    void UpdatePictures();
    // The picture shown while enabled, as drawn for the button.
    const TBitmap& Picture() const { return FPicture; }
    const TBitmap& GreyedPicture() const { return FGreyedPicture; }
    // The caption is the button's name for screen readers and the text of its tooltip.
    void SetCaption(const std::string& Value) override;

    std::function<void()> OnClick;

  protected:
    LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam) override;
    void Command(WORD Code) override;
    bool DrawItem(const DRAWITEMSTRUCT& Item) override;

  private:
    void SetHot(bool Hot);
    void CreateTip();

    TPixels FSource, FGreyedSource; // as given, at 96 DPI
    TBitmap FPicture, FGreyedPicture;
    bool FFlat = false;
    bool FHot = false;    // the mouse is over the button
    HWND FTip = nullptr;  // made at the first mouse move over the button
    std::string FTipText; // the caption
};
