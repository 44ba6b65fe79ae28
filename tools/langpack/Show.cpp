/*
 * Lists a loaded language file as readable text or as JSON. Both walk the same two field tables,
 * one for the header and one for an item, and pass each text through DisplayText so that it
 * arrives in UTF-8. The file name is converted from the ANSI code page instead. JsonString quotes
 * every text for the JSON form, and Stats.cpp uses it too.
 */
#include "Show.h"

#include "DisplayText.h"

#include "common/CodePage.h"

#include <string>
#include <utility>
#include <vector>

namespace {
using TNamedText = std::pair<const char*, const std::string*>;
using TNamedView = std::pair<const char*, std::string_view>;

// Nine header texts in file order, each paired with a pointer into File, so the list is valid only
// while File lives; HeaderSwitch3 is not text and is inserted by the callers after HeaderText2.
std::vector<TNamedText> HeaderFields(const TLanguageFile& File) {
    return {{"LanguageName", &File.LanguageName}, {"Author", &File.Author},
            {"HeaderText2", &File.HeaderText2},   {"HeaderText4", &File.HeaderText4},
            {"MainFont", &File.MainFont},         {"BrowserFont", &File.BrowserFont},
            {"EditorFont", &File.EditorFont},     {"GridFont", &File.GridFont},
            {"HeaderText9", &File.HeaderText9}};
}

// The eleven texts of an item in display order, each view pointing into Item.
std::vector<TNamedView> ItemFields(const TTranslateItem& Item) {
    return {{"FormName", Item.FormName},
            {"SecondaryName", Item.SecondaryName},
            {"ComponentName", Item.ComponentName},
            {"Kind", Item.Kind},
            {"ExtraText", Item.ExtraText},
            {"SourceText1", Item.SourceText1},
            {"SourceText2", Item.SourceText2},
            {"SourceText3", Item.SourceText3},
            {"TranslatedText1", Item.TranslatedText1},
            {"TranslatedText2", Item.TranslatedText2},
            {"TranslatedText3", Item.TranslatedText3}};
}

// "Name: text", the lines after the first indented under the text.
void WriteField(std::string& Out, const std::string& Indent, const char* Name,
                const std::string& Utf8) {
    // The label's length is the indent of every continuation line, for example "Author: " gives
    // eight blanks.
    const std::string label = Indent + Name + ": ";
    const std::string& utf8 = Utf8;
    Out += label;
    std::size_t start = 0;
    for (;;) {
        // Lines are split only at CR LF, so "A\r\nB" under "Author" gives "Author: A" and then
        // eight blanks and "B"; a lone LF stays inside the line.
        const std::size_t end = utf8.find("\r\n", start);
        Out.append(utf8, start, end == std::string::npos ? std::string::npos : end - start);
        Out += '\n';
        if (end == std::string::npos)
            break;
        // Runs only when another line follows; the two bytes of CR LF are then skipped.
        Out.append(label.size(), ' ');
        start = end + 2;
    }
}
} // namespace

std::string JsonString(const std::string& Utf8) {
    std::string out = "\"";
    for (const char ch : Utf8) {
        switch (ch) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(ch) < 0x20) {
                const char* const hex = "0123456789abcdef";
                out += "\\u00";
                out += hex[ch >> 4];
                out += hex[ch & 15];
            } else {
                out += ch;
            }
        }
    }
    return out + "\"";
}

std::string ShowText(const TLanguageFile& File, int CodePage) {
    // Converts each ANSI text from CodePage into UTF-8 for display.
    auto text = [&](std::string_view Ansi) { return DisplayText(Ansi, CodePage); };
    std::string Out;
    WriteField(Out, "", "File", AnsiToUtf8(File.FileName));
    for (const auto& [name, value] : HeaderFields(File)) {
        // Header fields are written even when empty, unlike the item fields below.
        WriteField(Out, "", name, text(*value));
        if (value == &File.HeaderText2) // in the order of the file's lines
            Out += File.HeaderSwitch3 ? "HeaderSwitch3: on\n" : "HeaderSwitch3: off\n";
    }
    WriteField(Out, "", "Description", text(File.Description));
    WriteField(Out, "", "Settings", text(File.Settings));
    // The count is written before the items so that a reader sees how many follow.
    Out += "Items: " + std::to_string(File.Count()) + '\n';
    for (int i = 0; i < File.Count(); ++i) {
        Out += "\nItem " + std::to_string(i + 1) + '\n';
        // Only non-empty fields of an item are listed, so an item with no texts shows its number
        // alone.
        for (const auto& [name, value] : ItemFields(File.Items(i)))
            if (!value.empty())
                WriteField(Out, "  ", name, text(value));
    }
    return Out;
}

std::string ShowJson(const TLanguageFile& File, int CodePage) {
    // Each text is converted to UTF-8 and then quoted, ready to follow "name": in the object.
    auto text = [&](std::string_view Ansi) { return JsonString(DisplayText(Ansi, CodePage)); };
    std::string Out =
        "{\n  \"file\": " + JsonString(AnsiToUtf8(File.FileName)) + ",\n  \"header\": {\n";
    // Empty before the first member and ",\n" after it, so no comma trails the last member.
    const char* separator = "";
    for (const auto& [name, value] : HeaderFields(File)) {
        Out += separator + std::string("    \"") + name + "\": " + text(*value);
        // Gives the header its tenth member, right after HeaderText2 as the file orders its lines.
        if (value == &File.HeaderText2)
            Out += File.HeaderSwitch3 ? ",\n    \"HeaderSwitch3\": true"
                                      : ",\n    \"HeaderSwitch3\": false";
        separator = ",\n";
    }
    Out += "\n  },\n";
    Out += "  \"description\": " + text(File.Description) + ",\n";
    Out += "  \"settings\": " + text(File.Settings) + ",\n";
    Out += "  \"count\": " + std::to_string(File.Count()) + ",\n  \"items\": [";
    for (int i = 0; i < File.Count(); ++i) {
        // Items stand one per line, and the first one has no comma before it.
        Out += i ? ",\n    {" : "\n    {";
        separator = "";
        for (const auto& [name, value] : ItemFields(File.Items(i))) {
            // Unlike the text listing, every field is written, empty or not, so each item holds
            // all eleven keys.
            Out += separator + std::string("\"") + name + "\": " + text(value);
            separator = ", ";
        }
        Out += '}';
    }
    // With no items this gives "items": [] on one line.
    Out += File.Count() ? "\n  ]\n}\n" : "]\n}\n";
    return Out;
}
