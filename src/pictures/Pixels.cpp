#include "pictures/Pixels.h"

#include <algorithm>

TPixels::TPixels(int Width, int Height, std::uint32_t Fill)
    : Width(std::max(Width, 0)), Height(std::max(Height, 0)),
      Data(static_cast<std::size_t>(this->Width) * this->Height, Fill) {}

TPixels OverBackground(const TPixels& Picture, std::uint32_t Background) {
    TPixels Result(Picture.Width, Picture.Height);
    for (std::size_t I = 0; I < Picture.Data.size(); ++I) {
        const std::uint32_t P = Picture.Data[I];
        const unsigned Rest = 255 - AlphaOf(P);
        // Premultiplied "over": source + background * (1 - alpha), rounded.
        auto Mix = [Rest](unsigned Source, unsigned Back) {
            return std::min(255u, Source + (Back * Rest + 127) / 255);
        };
        Result.Data[I] =
            PackBGRA(Mix(RedOf(P), RedOf(Background)), Mix(GreenOf(P), GreenOf(Background)),
                     Mix(BlueOf(P), BlueOf(Background)));
    }
    return Result;
}
