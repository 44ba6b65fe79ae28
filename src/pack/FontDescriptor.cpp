/*
 * Splits the language file's font descriptors into items, takes name, size and character set from
 * fixed positions, and turns one descriptor into a font group's preference entries. FontEntries
 * calls ParseFontDescriptor, which calls SplitFontDescriptor. kFontSlots pairs each group with a
 * member pointer into the language file and whether it writes a background entry.
 */
#include "pack/FontDescriptor.h"

namespace {
// Any byte up to space, control characters included, counts as blank; the cast keeps bytes above
// 127 from reading as negative.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// Window text colour and window background colour, as system-colour numbers (0xFF000008 and
// 0xFF000005 read as signed 32-bit values).
constexpr const char* kWindowTextColor = "-16777208";
constexpr const char* kWindowColor = "-16777211";
} // namespace

const TFontSlot kFontSlots[4] = {
    {"Main", &TLanguageFile::MainFont, false},
    {"Browser", &TLanguageFile::BrowserFont, true},
    {"Grid", &TLanguageFile::GridFont, true},
    {"Editor", &TLanguageFile::EditorFont, true},
};

std::vector<std::string> SplitFontDescriptor(const std::string& Descriptor) {
    std::vector<std::string> items;
    const std::size_t size = Descriptor.size();
    std::size_t pos = 0;
    while (pos < size && IsBlank(Descriptor[pos]))
        ++pos;
    while (pos < size) {
        std::string item;
        // A quoted item: a doubled quote gives one quote, and an unclosed quote takes the rest of
        // the text.
        if (Descriptor[pos] == '"') {
            ++pos;
            while (pos < size) {
                if (Descriptor[pos] == '"') {
                    if (pos + 1 < size && Descriptor[pos + 1] == '"') {
                        item += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                item += Descriptor[pos++];
            }
        } else {
            const std::size_t start = pos;
            while (pos < size && Descriptor[pos] != ',' && !IsBlank(Descriptor[pos]))
                ++pos;
            item.assign(Descriptor, start, pos - start);
        }
        items.push_back(std::move(item));
        while (pos < size && IsBlank(Descriptor[pos]))
            ++pos;
        // Only one comma is consumed per item: for "A,,B" the second comma ends an empty unquoted
        // item at once, giving "A", "" and "B".
        if (pos < size && Descriptor[pos] == ',') {
            ++pos;
            if (pos == size)
                items.emplace_back(); // a comma as the very last character
            while (pos < size && IsBlank(Descriptor[pos]))
                ++pos;
        }
    }
    return items;
}

TFontDescriptor ParseFontDescriptor(const std::string& Descriptor) {
    const std::vector<std::string> items = SplitFontDescriptor(Descriptor);
    TFontDescriptor font;
    // Items are positional: "Arial, 10, 0, 204" gives Name Arial, Size 10 and CharSet 204, and the
    // third item is ignored.
    if (items.size() >= 1)
        font.Name = items[0];
    if (items.size() >= 2)
        font.Size = items[1];
    if (items.size() >= 4)
        font.CharSet = items[3];
    return font;
}

std::vector<TPrefEntry> FontEntries(const TFontSlot& Slot, const std::string& Descriptor) {
    const TFontDescriptor font = ParseFontDescriptor(Descriptor);
    if (font.Name.empty())
        return {};
    const std::string x = Slot.Prefix;
    std::vector<TPrefEntry> entries = {
        {x + "FontName", font.Name, true}, {x + "FontCharSet", font.CharSet, true},
        {x + "FontSize", font.Size, true}, {x + "FontColor", kWindowTextColor, true},
        {x + "FontBold", "False", true},   {x + "FontItalic", "False", true},
    };
    // The background entry is unforced, so it fills only sets that have no such value yet.
    if (Slot.HasBackground)
        entries.push_back({x + "Bkg", kWindowColor, false});
    return entries;
}
