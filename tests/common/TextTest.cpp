/*
 * Checks the text helpers: trimming at both ends, changing case only within ASCII, the two ways of
 * breaking text at line ends, and the Windows-1252 conversion between narrow strings and UTF-16.
 */
#include "common/Text.h"
#include "common/CodePage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every code up to 32 goes at both ends, control characters as well as blanks, for narrow and
// UTF-16 strings alike; blanks inside stay.
TEST(Trim, RemovesCodesUpTo32AtBothEnds) {
    using namespace std::string_literals;
    EXPECT_EQ(Trim(" \t\r\n\x01 a b \x1f "s), "a b");
    EXPECT_EQ(Trim("\xA0x\xA0"s), "\xA0x\xA0"); // 160 is no control character
    EXPECT_EQ(Trim("   "s), "");
    EXPECT_EQ(Trim(std::u16string(u" \u00e9 ")), u"\u00e9");
}

TEST(UpperAscii, ChangesOnlyAtoZ) {
    // Bytes above 127 such as 0xE9, and the punctuation just beside the letters, stay as they are.
    EXPECT_EQ(UpperAscii("abz\xE9{}`AZ"), "ABZ\xE9{}`AZ");
    EXPECT_EQ(LowerAscii(".TXT\xC9"), ".txt\xC9");
}

// A final break adds no empty line, "\n\r" counts as two breaks, and a zero byte ends the text:
// "a\nb\0c\nd" gives only "a" and "b".
TEST(SplitLines, BreaksAtCrLfLoneCrAndLoneLf) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\nb\0c\nd"s, {"a", "b"}},
        {"\0abc"s, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

// Unlike SplitLines, a final break leaves an empty last piece, empty text gives one empty piece,
// and a zero byte is kept as ordinary text.
TEST(LinePieces, KeepsEveryPieceAroundTheBreaks) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\r\n", {"a", ""}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\n", {"", ""}},
        {"a\0b\nc"s, {"a\0b"s, "c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinePieces(c.text), c.pieces) << c.text;
}

// All 255 nonzero bytes map one to one, 0x80 to the euro sign and 0xE9 to é, and come back
// unchanged.
TEST(CodePage, RoundTripsWindows1252) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const std::u16string wide = AnsiToWide(all);
    ASSERT_EQ(wide.size(), all.size());
    EXPECT_EQ(wide[0x80 - 1], u'\u20AC');
    EXPECT_EQ(wide[0xE9 - 1], u'\u00E9');
    EXPECT_EQ(WideToAnsi(wide), all);
    // Each character outside the code page becomes one '?'.
    EXPECT_EQ(WideToAnsi(u"\u0100\u4E2D"), "??"); // not in the code page, no best fit
}

} // namespace
