/*
 * Paints a picture, converted once into a bitmap, centred over a solid background colour in a
 * window class of its own; SetPicture stores the pixels, rebuilds the bitmap and asks for a
 * repaint.
 */
#include "ui/Image.h"

#include "ui/HighContrast.h"

#include <utility>

namespace {
const char* const kImageClass = "SetupImage";
}

void TImage::Create(const TImageArgs& Args) {
    RegisterClassOnce(kImageClass);
    FColor = Args.Color;
    TControl::Create(kImageClass, WS_VISIBLE, 0, Args.Parent, Args.Left, Args.Top, Args.Width,
                     Args.Height);
}

void TImage::SetPicture(TPixels Picture) {
    FPicture = std::move(Picture);
    FBitmap = TBitmap(FPicture);
    InvalidateRect(FHandle, nullptr, FALSE);
}

LRESULT TImage::Message(UINT Msg, WPARAM WParam, LPARAM LParam) {
    // Skipping the erase leaves the whole background to Paint, so the picture never flashes.
    if (Msg == WM_ERASEBKGND)
        return 1;
    return TCustomControl::Message(Msg, WParam, LParam);
}

void TImage::Paint(HDC DC, const RECT&) {
    RECT box{};
    GetClientRect(FHandle, &box);
    // A picture larger than the box gets negative offsets and is cropped evenly: a 120-pixel
    // bitmap in a 100-pixel box starts at -10.
    const int x = (box.right - FBitmap.Width()) / 2, y = (box.bottom - FBitmap.Height()) / 2;
    // The background only where the picture does not cover it, so nothing flickers.
    const int saved = SaveDC(DC);
    ExcludeClipRect(DC, x, y, x + FBitmap.Width(), y + FBitmap.Height());
    SetBkColor(DC, HighContrast() ? GetSysColor(COLOR_BTNFACE) : FColor);
    ExtTextOutA(DC, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
    RestoreDC(DC, saved);
    FBitmap.Draw(DC, x, y);
}
