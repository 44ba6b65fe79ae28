#pragma once
// TBitmap: an owned GDI bitmap (a 32-bit top-down DIB section) made from a TPixels picture.

#include "pictures/Pixels.h"

#include <windows.h>

class TBitmap {
  public:
    TBitmap() = default;
    explicit TBitmap(const TPixels& Picture);
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    TBitmap(TBitmap&& Other) noexcept;
    TBitmap& operator=(TBitmap&& Other) noexcept;

    HBITMAP Handle() const { return FHandle; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Copies the whole bitmap to DC with its top left corner at X, Y.
    void Draw(HDC DC, int X, int Y) const;

  private:
    HBITMAP FHandle = nullptr;
    int FWidth = 0, FHeight = 0;
};

// The button face as a pixel word, the background that pictures are laid over.
std::uint32_t ButtonFacePixel();
