/*
 * Tests ResampleLanczos3 and OverBackground on TPixels pictures. Resizes are compared with stored
 * reference results, Pillow's Lanczos, and each byte may differ by at most one step. A uniform
 * picture must stay uniform at every tested size, including 1×1. Empty or negative sizes and an
 * empty source must throw ESetupError and leave the source untouched. Compositing premultiplied
 * pixels over an opaque colour is checked against exact words.
 */
#include "pictures/Resample.h"

#include "common/SetupError.h"
#include "pictures/ResampleReference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Copies Width × Height words from a reference table; Words must hold at least that many.
TPixels FromWords(const std::uint32_t* Words, int Width, int Height) {
    TPixels Picture(Width, Height);
    Picture.Data.assign(Words, Words + Picture.Data.size());
    return Picture;
}

// The reference resizes round through fixed-point weights; ours through doubles.
constexpr int Tolerance = 1;

TEST(ResampleLanczos3, MatchesPillowLanczosWithinOneStep) {
    for (const TResampleReference& Case : ResampleReferences) {
        SCOPED_TRACE(std::to_string(Case.Width) + "x" + std::to_string(Case.Height) + " -> " +
                     std::to_string(Case.NewWidth) + "x" + std::to_string(Case.NewHeight));
        const TPixels Source = FromWords(Case.Source, Case.Width, Case.Height);
        const TPixels Result = ResampleLanczos3(Source, Case.NewWidth, Case.NewHeight);
        ASSERT_EQ(Result.Width, Case.NewWidth);
        ASSERT_EQ(Result.Height, Case.NewHeight);
        // Width and height are multiplied as int, then cast, to match size_t.
        ASSERT_EQ(Result.Data.size(), static_cast<std::size_t>(Case.NewWidth * Case.NewHeight));
        int Worst = 0;
        for (std::size_t I = 0; I < Result.Data.size(); ++I)
            for (int Shift : {0, 8, 16, 24}) {
                const int Got = (Result.Data[I] >> Shift) & 0xFF;
                const int Want = (Case.Expected[I] >> Shift) & 0xFF;
                Worst = std::max(Worst, std::abs(Got - Want));
            }
        // Worst is the largest gap of any byte in any pixel of this case.
        EXPECT_LE(Worst, Tolerance);
    }
}

TEST(ResampleLanczos3, KeepsAFlatPictureFlatAtTheEdges) {
    // The cut-off window at the borders must be renormalised, or edges darken.
    const std::uint32_t Colour = PackBGRA(200, 100, 50, 255);
    // This constructor fills every one of the 120 × 264 pixels with Colour.
    const TPixels Source(120, 264, Colour);
    // 126×299 enlarges, 60×100 shrinks, and 1×1 reduces the whole picture to one pixel; every
    // result word must equal Colour exactly.
    for (auto [W, H] : {std::pair{126, 299}, std::pair{60, 100}, std::pair{1, 1}}) {
        const TPixels Result = ResampleLanczos3(Source, W, H);
        for (std::uint32_t P : Result.Data)
            ASSERT_EQ(P, Colour) << W << "x" << H;
    }
}

TEST(ResampleLanczos3, RejectsEmptySizesAndLeavesTheSource) {
    const TPixels Source(4, 4, PackBGRA(1, 2, 3));
    // A copy taken before the calls shows afterwards that no failing call changed the source.
    const TPixels Copy = Source;
    for (auto [W, H] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-1, 4}})
        EXPECT_THROW(ResampleLanczos3(Source, W, H), ESetupError);
    // A default-constructed TPixels is the empty source, which must throw even for a valid target
    // size.
    EXPECT_THROW(ResampleLanczos3(TPixels(), 4, 4), ESetupError);
    EXPECT_EQ(Source.Data, Copy.Data);
}

TEST(OverBackground, BlendsPremultipliedPixelsOverTheColour) {
    TPixels Picture(3, 1);
    // A transparent pixel, an opaque one and a half-covered one.
    Picture.Data = {PackBGRA(0, 0, 0, 0), PackBGRA(255, 0, 0, 255), PackBGRA(64, 0, 0, 128)};
    // Traced through the third pixel, alpha 128: first channel 64 + 0 = 64, third channel 0 + 200
    // × (255 − 128) / 255 ≈ 99.6, rounded to 100. The transparent pixel gives the background, and
    // the opaque one keeps its own colour.
    const TPixels Result = OverBackground(Picture, PackBGRA(0, 0, 200));
    const std::vector<std::uint32_t> Expected = {PackBGRA(0, 0, 200), PackBGRA(255, 0, 0),
                                                 PackBGRA(64, 0, 100)};
    EXPECT_EQ(Result.Data, Expected);
}

} // namespace
