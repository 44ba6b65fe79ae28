/*
 * Checks how a font descriptor such as "Tahoma,8,0,204" is split into items, how those items fill
 * the name, size and character set, and which preference entries FontEntries writes for each of
 * the four font slots.
 */
#include "pack/FontDescriptor.h"

#include <gtest/gtest.h>

namespace {
// Commas and blanks both separate items. An empty item appears before or between commas and after
// a trailing comma, but not for a trailing blank. A quoted item keeps its blanks and commas, a
// doubled quote inside it stands for one quote, and an unclosed quote runs to the end.
TEST(FontDescriptor, SplitsAtCommasAndBlanksKeepingQuotedItems) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {}},
        {"   ", {}},
        {"Tahoma,8", {"Tahoma", "8"}},
        {"  Tahoma , 8 ,0, 204", {"Tahoma", "8", "0", "204"}},
        {"Courier New,10,0,0", {"Courier", "New", "10", "0", "0"}},
        {"\"Courier New\",10,0,0", {"Courier New", "10", "0", "0"}},
        {"\"Say \"\"A\"\"\",9", {"Say \"A\"", "9"}},
        {"\"Arial\"x,9", {"Arial", "x", "9"}},
        {",8", {"", "8"}},
        {"A,,8", {"A", "", "8"}},
        {"A, ,8", {"A", "", "8"}},
        {"A,", {"A", ""}},
        {"A, ", {"A"}},
        {"\"Open font,9", {"Open font,9"}},
    };
    for (const auto& [text, items] : cases)
        EXPECT_EQ(SplitFontDescriptor(text), items) << text;
}

TEST(FontDescriptor, MissingItemsGiveZeroAndEmptyItemsStayEmpty) {
    struct TCase {
        const char* Text;
        const char* Name;
        const char* Size;
        const char* CharSet;
    };
    // The name is the first item, the size the second and the character set the fourth. An absent
    // item gives "0", while an item that is there but empty stays empty.
    const TCase cases[] = {
        {"", "", "0", "0"},
        {"Tahoma", "Tahoma", "0", "0"},
        {"Tahoma,8", "Tahoma", "8", "0"},
        {"Tahoma,8,0,204", "Tahoma", "8", "204"},
        {"Tahoma,,0,", "Tahoma", "", ""},
    };
    for (const TCase& c : cases) {
        const TFontDescriptor font = ParseFontDescriptor(c.Text);
        EXPECT_EQ(font.Name, c.Name) << c.Text;
        EXPECT_EQ(font.Size, c.Size) << c.Text;
        EXPECT_EQ(font.CharSet, c.CharSet) << c.Text;
    }
}

// Writes each entry as Key=Value on its own line and marks the entries whose Force flag is off.
std::string Render(const std::vector<TPrefEntry>& Entries) {
    std::string text;
    for (const TPrefEntry& e : Entries)
        text += e.Key + "=" + e.Value + (e.Force ? "\n" : " (unforced)\n");
    return text;
}

// Each slot writes its entries in a fixed order, with fixed colour, bold and italic values, and
// only the Grid slot adds an unforced background entry. A descriptor whose name is empty gives no
// entries at all.
TEST(FontDescriptor, EntriesPerFontGroupInWritingOrder) {
    ASSERT_STREQ(kFontSlots[0].Prefix, "Main");
    ASSERT_STREQ(kFontSlots[1].Prefix, "Browser");
    ASSERT_STREQ(kFontSlots[2].Prefix, "Grid");
    ASSERT_STREQ(kFontSlots[3].Prefix, "Editor");
    EXPECT_EQ(Render(FontEntries(kFontSlots[0], "Tahoma,8,0,204")),
              "MainFontName=Tahoma\nMainFontCharSet=204\nMainFontSize=8\n"
              "MainFontColor=-16777208\nMainFontBold=False\nMainFontItalic=False\n");
    EXPECT_EQ(Render(FontEntries(kFontSlots[2], "\"MS Sans Serif\",9")),
              "GridFontName=MS Sans Serif\nGridFontCharSet=0\nGridFontSize=9\n"
              "GridFontColor=-16777208\nGridFontBold=False\nGridFontItalic=False\n"
              "GridBkg=-16777211 (unforced)\n");
    EXPECT_TRUE(FontEntries(kFontSlots[1], "").empty());
    EXPECT_TRUE(FontEntries(kFontSlots[3], ",10").empty());
}

// Descriptor is a pointer to a TLanguageFile member, and the slots must read the main, browser,
// grid and editor descriptors in that order.
TEST(FontDescriptor, SlotsReadTheLanguageFilesDescriptors) {
    TLanguageFile file;
    file.MainFont = "m";
    file.BrowserFont = "b";
    file.GridFont = "g";
    file.EditorFont = "e";
    std::string order;
    for (const TFontSlot& slot : kFontSlots)
        order += file.*slot.Descriptor;
    EXPECT_EQ(order, "mbge");
}
} // namespace
