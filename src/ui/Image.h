#pragma once
// TImage: shows a picture centred on a background colour.

#include "ui/Bitmap.h"
#include "ui/Control.h"

struct TImageArgs {
    HWND Parent = nullptr;
    int Left = 0, Top = 0, Width = 0, Height = 0; // 96-DPI units
    COLORREF Color = RGB(0, 0, 0);                // around the picture
};

class TImage : public TCustomControl {
  public:
    void Create(const TImageArgs& Args);
    const TPixels& Picture() const { return FPicture; }
    void SetPicture(TPixels Picture); // shown as it is, pixel for pixel

  protected:
    LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam) override;
    void Paint(HDC DC, const RECT& Area) override;

  private:
    TPixels FPicture;
    TBitmap FBitmap;
    COLORREF FColor = RGB(0, 0, 0);
};
