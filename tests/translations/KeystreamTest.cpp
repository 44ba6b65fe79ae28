#include "translations/Translations.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<std::uint8_t> Period() {
    std::vector<std::uint8_t> key{StartKeystream()};
    for (int i = 1; i < 256; ++i)
        key.push_back(NextKeyByte());
    return key;
}
} // namespace

// The seed and multiplier are the file format: every shipped language file depends on them.
TEST(Keystream, ScramblesTheFormatsKnownBytes) {
    std::string text = ":Deutsch";
    ApplyKeystream(text);
    EXPECT_EQ(text, "\x9D\x74\xEC\x13\x8F\x3F\x46\xD2");
    const auto key = Period();
    EXPECT_EQ(key[0], 0xA7);
    EXPECT_EQ(key[1], 0x30);
    EXPECT_EQ(key[255], 0x32);
}

TEST(Keystream, RestartsAndRepeatsEvery256Bytes) {
    const auto first = Period();
    EXPECT_EQ(NextKeyByte(), first[0]); // the counter goes on past 255 and wraps in its low byte
    EXPECT_EQ(Period(), first);         // StartKeystream starts over

    // Every length around the period boundaries: byte n takes key byte n mod 256.
    for (std::size_t size : {0u, 1u, 255u, 256u, 257u, 511u, 512u, 1000u}) {
        std::string data(size, '\0');
        ApplyKeystream(data);
        for (std::size_t n = 0; n < size; ++n)
            ASSERT_EQ(static_cast<std::uint8_t>(data[n]), first[n % 256]) << size << " " << n;
        ApplyKeystream(data);
        EXPECT_EQ(data, std::string(size, '\0'));
    }
}

TEST(Keystream, UnscramblingFindsTheFirstNul) {
    // A NUL at the start, within and at the end of periods, two NULs, none; the whole text
    // comes out.
    const struct {
        std::size_t Size;
        std::vector<std::size_t> Nuls;
        std::size_t Expected;
    } cases[] = {{0, {}, 0},           {1, {0}, 0},           {300, {}, 300},
                 {300, {0}, 0},        {300, {255}, 255},     {300, {256}, 256},
                 {300, {299}, 299},    {1000, {700, 20}, 20}, {1000, {513, 900}, 513},
                 {4096, {4095}, 4095}, {4097, {4096}, 4096}};
    for (const auto& c : cases) {
        std::string text(c.Size, 'x');
        for (std::size_t i = 0; i < c.Size; ++i)
            text[i] = static_cast<char>('A' + i % 50);
        for (std::size_t nul : c.Nuls)
            text[nul] = '\0';
        std::string data = text;
        ApplyKeystream(data);
        const std::size_t size = ApplyKeystreamUpToNul(data.data(), data.size());
        EXPECT_EQ(size, c.Expected) << c.Size;
        EXPECT_EQ(data, text) << c.Size; // all of it unscrambled
    }
}
