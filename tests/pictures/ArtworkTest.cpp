/*
 * Checks the generated pictures: the wizard banner, five button glyphs in a normal and a greyed
 * form, and the folder glyph. Each is checked for its size, its opacity, its colour at a chosen
 * pixel, premultiplied alpha and soft edges. RedOf, GreenOf, BlueOf and AlphaOf read the channels
 * of one packed 32-bit pixel word, and At(X, Y) picks a word out of a picture's Data. A second
 * group, built only with glibc, pins every pixel of every picture through a 64-bit FNV-1a
 * fingerprint of width, height and data.
 */
#include "pictures/Artwork.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Equal red, green and blue make a pixel grey at any alpha, so fully transparent pixels pass as
// well.
bool IsGrey(std::uint32_t P) {
    return RedOf(P) == GreenOf(P) && GreenOf(P) == BlueOf(P);
}
// Under premultiplied alpha no colour channel can exceed coverage: alpha 128 allows each channel
// up to 128, and alpha 0 forces every channel to 0.
bool IsPremultiplied(std::uint32_t P) {
    return RedOf(P) <= AlphaOf(P) && GreenOf(P) <= AlphaOf(P) && BlueOf(P) <= AlphaOf(P);
}

TEST(WizardBanner, IsAnOpaqueBannerOfManyColours) {
    const TPixels Banner = WizardBanner();
    ASSERT_EQ(Banner.Width, 120);
    ASSERT_EQ(Banner.Height, 264);
    // Data must hold exactly Width × Height words: 120 × 264 = 31680.
    ASSERT_EQ(Banner.Data.size(), 120u * 264u);
    std::set<std::uint32_t> Colours;
    for (std::uint32_t P : Banner.Data) {
        ASSERT_EQ(AlphaOf(P), 255u);
        Colours.insert(P);
    }
    // Counting distinct words shows the pixels vary, since every one of them is already known to
    // be opaque.
    EXPECT_GT(Colours.size(), 500u); // a gradient with shapes, not a flat fill
}

TEST(ButtonGlyph, EachPictureHasItsColourAndAGreyedTwin) {
    struct Case {
        TButtonGlyph Glyph;
        int X, Y; // a pixel well inside the shape
        // A per-glyph test of the colour at (X, Y); each lambda captures nothing, so it converts
        // to this plain function pointer.
        bool (*Hue)(std::uint32_t);
    };
    const Case Cases[] = {
        {TButtonGlyph::Close, 9, 2, [](std::uint32_t P) { return RedOf(P) > 2 * GreenOf(P); }},
        {TButtonGlyph::Back, 11, 9, [](std::uint32_t P) { return BlueOf(P) > RedOf(P) + 60; }},
        {TButtonGlyph::Next, 6, 9, [](std::uint32_t P) { return BlueOf(P) > RedOf(P) + 60; }},
        {TButtonGlyph::Finish, 7, 13, [](std::uint32_t P) { return GreenOf(P) > RedOf(P) + 60; }},
        {TButtonGlyph::CloseFinal, 7, 13,
         [](std::uint32_t P) { return RedOf(P) < 80 && GreenOf(P) < 80 && BlueOf(P) < 80; }},
    };
    for (const Case& C : Cases) {
        // Failures name the glyph by its enum value, because the loop runs over all five.
        SCOPED_TRACE(static_cast<int>(C.Glyph));
        const TPixels Normal = ButtonGlyph(C.Glyph, true);
        // The second argument chooses the enabled form (true) or the greyed form (false).
        const TPixels Grey = ButtonGlyph(C.Glyph, false);
        ASSERT_EQ(Normal.Width, 18);
        ASSERT_EQ(Normal.Height, 18);
        // Equal sizes let the loop below index both pictures with one I.
        ASSERT_EQ(Grey.Data.size(), Normal.Data.size());
        EXPECT_EQ(AlphaOf(Normal.At(C.X, C.Y)), 255u);
        EXPECT_TRUE(C.Hue(Normal.At(C.X, C.Y)));
        EXPECT_EQ(AlphaOf(Normal.At(0, 0)), 0u); // transparent corner
        bool Soft = false;
        for (std::size_t I = 0; I < Normal.Data.size(); ++I) {
            ASSERT_TRUE(IsPremultiplied(Normal.Data[I]));
            ASSERT_TRUE(IsGrey(Grey.Data[I]));
            // Greying may change colour but never coverage, so each alpha must match its normal
            // twin.
            ASSERT_EQ(AlphaOf(Grey.Data[I]), AlphaOf(Normal.Data[I]));
            const unsigned A = AlphaOf(Normal.Data[I]);
            Soft = Soft || (A > 0 && A < 255); // anti-aliased edges
        }
        EXPECT_TRUE(Soft);
    }
    // The two triangles mirror each other.
    const TPixels Back = ButtonGlyph(TButtonGlyph::Back), Next = ButtonGlyph(TButtonGlyph::Next);
    // Next is Back turned left to right: column X of Back equals column 17 − X of Next, so column
    // 0 pairs with 17 and column 8 with 9.
    for (int Y = 0; Y < 18; ++Y)
        for (int X = 0; X < 18; ++X)
            ASSERT_EQ(Back.At(X, Y), Next.At(17 - X, Y)) << X << "," << Y;
}

TEST(FolderGlyph, IsAYellowFolderOnTransparency) {
    const TPixels Folder = FolderGlyph();
    ASSERT_EQ(Folder.Width, 14);
    ASSERT_EQ(Folder.Height, 14);
    // (7, 9) lies inside the folder's body. Yellow there means high red and green and low blue.
    const std::uint32_t Body = Folder.At(7, 9);
    EXPECT_EQ(AlphaOf(Body), 255u);
    EXPECT_GT(RedOf(Body), 200u);
    EXPECT_GT(GreenOf(Body), 150u);
    EXPECT_LT(BlueOf(Body), 120u);
    // The top-right and bottom-left corners lie outside the shape and must be fully transparent.
    EXPECT_EQ(AlphaOf(Folder.At(13, 0)), 0u);
    EXPECT_EQ(AlphaOf(Folder.At(0, 13)), 0u);
}

} // namespace

namespace {

#ifdef __GLIBC__
// FNV-1a over a picture's size and pixel words.
std::uint64_t Fingerprint(const TPixels& Picture) {
    // The standard 64-bit FNV offset basis; each byte is XORed in and then multiplied by the FNV
    // prime.
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&](std::uint32_t Word) {
        // The four bytes of a word go in lowest first, so the hash depends on the pixel values and
        // not on the host's byte order.
        for (int i = 0; i < 4; ++i) {
            hash ^= (Word >> (8 * i)) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    // The size goes in before the pixels, so two pictures with the same words in different shapes,
    // such as 2×3 and 3×2, hash differently.
    add(static_cast<std::uint32_t>(Picture.Width));
    add(static_cast<std::uint32_t>(Picture.Height));
    for (const std::uint32_t p : Picture.Data)
        add(p);
    return hash;
}

// The pictures as drawn with the GNU C library's arithmetic, every byte of them: a faster
// drawing must give the same pixels.
TEST(Artwork, EveryPictureKeepsEachOfItsPixels) {
    struct Case {
        const char* Name;
        TPixels Picture;
        std::uint64_t Hash;
    };
    // Every expected value is the fingerprint of the picture as drawn under glibc; a changed
    // pixel, channel or size shows up as a different hash.
    const Case Cases[] = {
        {"banner", WizardBanner(), 0xe034822682e1bf16ull},
        {"folder", FolderGlyph(), 0xc6a90ad359be71d4ull},
        {"close", ButtonGlyph(TButtonGlyph::Close, true), 0x27e0a195a7a01325ull},
        {"close greyed", ButtonGlyph(TButtonGlyph::Close, false), 0x7d3a905ead612dull},
        {"back", ButtonGlyph(TButtonGlyph::Back, true), 0xeeebcf6a9d99846eull},
        {"back greyed", ButtonGlyph(TButtonGlyph::Back, false), 0xe6bcb1bc4923457cull},
        {"next", ButtonGlyph(TButtonGlyph::Next, true), 0x8532590b206ea8feull},
        {"next greyed", ButtonGlyph(TButtonGlyph::Next, false), 0x33950ff0286cbc2cull},
        {"finish", ButtonGlyph(TButtonGlyph::Finish, true), 0xc75758db2c21af96ull},
        {"finish greyed", ButtonGlyph(TButtonGlyph::Finish, false), 0x242f5993e590e3beull},
        {"close final", ButtonGlyph(TButtonGlyph::CloseFinal, true), 0x57a57748598ac5f1ull},
        {"close final greyed", ButtonGlyph(TButtonGlyph::CloseFinal, false), 0x2a9f90a2b5c0cdfdull},
    };
    // EXPECT rather than ASSERT, so every picture that differs is reported by its name in a single
    // run.
    for (const Case& C : Cases)
        EXPECT_EQ(Fingerprint(C.Picture), C.Hash) << C.Name;
}
#endif

} // namespace
