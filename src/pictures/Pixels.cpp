/*
 * Holds the TPixels constructor and OverBackground, which flattens a premultiplied picture onto an
 * opaque colour. Each pixel is composited with "over".
 */
#include "pictures/Pixels.h"

#include <algorithm>

// Data is sized from the clamped members, which is why this-> is used: the parameters shadow them.
TPixels::TPixels(int Width, int Height, std::uint32_t Fill)
    : Width(std::max(Width, 0)), Height(std::max(Height, 0)),
      Data(static_cast<std::size_t>(this->Width) * this->Height, Fill) {}

TPixels OverBackground(const TPixels& Picture, std::uint32_t Background) {
    TPixels result(Picture.Width, Picture.Height);
    for (std::size_t i = 0; i < Picture.Data.size(); ++i) {
        const std::uint32_t p = Picture.Data[i];
        const unsigned rest = 255 - AlphaOf(p);
        // Premultiplied "over": source + background * (1 - alpha), rounded.
        auto mix = [rest](unsigned Source, unsigned Back) {
            // The source is already premultiplied, so it is added as is; only the background is
            // scaled, with +127 to round. At alpha 0 the background passes through unchanged.
            return std::min(255u, Source + (Back * rest + 127) / 255);
        };
        result.Data[i] =
            PackBGRA(mix(RedOf(p), RedOf(Background)), mix(GreenOf(p), GreenOf(Background)),
                     mix(BlueOf(p), BlueOf(Background)));
    }
    return result;
}
