/*
 * Wraps a 32-bit top-down DIB section filled by copying a TPixels picture. The wrapper owns the
 * handle and deletes it. A move hands the handle over, and Draw copies the bitmap through a
 * temporary memory DC.
 */
#include "ui/Bitmap.h"

#include <cstring>
#include <utility>

// A picture with no area leaves no handle, and Draw then does nothing. The copy takes Data.size()
// words, so Data must not hold more than Width × Height words. If creation fails, the handle stays
// null while the sizes keep the picture's values.
TBitmap::TBitmap(const TPixels& Picture) : FWidth(Picture.Width), FHeight(Picture.Height) {
    if (FWidth <= 0 || FHeight <= 0)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = FWidth;
    info.bmiHeader.biHeight = -FHeight; // top-down, as TPixels
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    FHandle = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (FHandle && bits)
        std::memcpy(bits, Picture.Data.data(), Picture.Data.size() * sizeof(std::uint32_t));
}

TBitmap::~TBitmap() {
    if (FHandle)
        DeleteObject(FHandle);
}

// The moved-from bitmap keeps its sizes but no longer has a handle.
TBitmap::TBitmap(TBitmap&& Other) noexcept
    : FHandle(std::exchange(Other.FHandle, nullptr)), FWidth(Other.FWidth), FHeight(Other.FHeight) {
}

// The self-move check keeps a bitmap from deleting the handle it is about to take.
TBitmap& TBitmap::operator=(TBitmap&& Other) noexcept {
    if (this != &Other) {
        if (FHandle)
            DeleteObject(FHandle);
        FHandle = std::exchange(Other.FHandle, nullptr);
        FWidth = Other.FWidth;
        FHeight = Other.FHeight;
    }
    return *this;
}

void TBitmap::Draw(HDC DC, int X, int Y) const {
    if (!FHandle)
        return;
    HDC memory = CreateCompatibleDC(DC);
    // The memory DC's original object is selected back before the DC is deleted, so the bitmap is
    // not left selected into it.
    const HGDIOBJ old = SelectObject(memory, FHandle);
    BitBlt(DC, X, Y, FWidth, FHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

std::uint32_t ButtonFacePixel() {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    return PackBGRA(GetRValue(face), GetGValue(face), GetBValue(face));
}
