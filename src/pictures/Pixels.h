#pragma once
// A 32-bit picture in memory, laid out as a top-down Win32 DIB section of 32 bits per pixel:
// rows from the top, each pixel one 32-bit word 0xAARRGGBB (bytes B, G, R, A in memory).
// Colours are premultiplied by alpha, as AlphaBlend with AC_SRC_ALPHA expects; an opaque
// picture has alpha 255 everywhere.

#include <cstdint>
#include <vector>

struct TPixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Data; // Width * Height words, row by row from the top

    TPixels() = default;
    // A Width x Height picture filled with Fill; negative sizes count as 0.
    TPixels(int Width, int Height, std::uint32_t Fill = 0);

    std::uint32_t& At(int X, int Y) { return Data[static_cast<std::size_t>(Y) * Width + X]; }
    std::uint32_t At(int X, int Y) const { return Data[static_cast<std::size_t>(Y) * Width + X]; }
};

// Builds a pixel word from 8-bit channels (already premultiplied when Alpha < 255).
constexpr std::uint32_t PackBGRA(unsigned Red, unsigned Green, unsigned Blue,
                                 unsigned Alpha = 255) {
    return (std::uint32_t{Alpha} << 24) | (std::uint32_t{Red} << 16) | (std::uint32_t{Green} << 8) |
           std::uint32_t{Blue};
}
constexpr unsigned AlphaOf(std::uint32_t Pixel) {
    return Pixel >> 24;
}
constexpr unsigned RedOf(std::uint32_t Pixel) {
    return (Pixel >> 16) & 0xFF;
}
constexpr unsigned GreenOf(std::uint32_t Pixel) {
    return (Pixel >> 8) & 0xFF;
}
constexpr unsigned BlueOf(std::uint32_t Pixel) {
    return Pixel & 0xFF;
}

// The picture laid over an opaque background colour (a PackBGRA value, e.g. the button face):
// an opaque picture of the same size, ready for BitBlt or for a button's image.
TPixels OverBackground(const TPixels& Picture, std::uint32_t Background);
