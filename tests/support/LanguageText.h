#pragma once
// Builds the text of a language file for tests: the ten header lines, items from their fields,
// and the scrambled form in which a ".lang" file is stored.

#include "translations/Translations.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// The header fields that tests set; the other header lines stay empty.
struct TLanguageHeader {
    TLanguageHeader(std::string Name, std::string By, std::string Grid = "")
        : LanguageName(std::move(Name)), Author(std::move(By)), GridFont(std::move(Grid)) {}
    std::string LanguageName, Author, MainFont, BrowserFont, EditorFont, GridFont;
};

// Header lines 0 to 9, each ":" and its value, then Items.
inline std::string LanguageText(const TLanguageHeader& Header, const std::string& Items = "") {
    const std::string lines[10] = {
        Header.LanguageName, Header.Author,   "", "", "", Header.MainFont, Header.BrowserFont,
        Header.EditorFont,   Header.GridFont, ""};
    std::string text;
    for (const std::string& line : lines)
        text += ":" + line + "\r\n";
    return text + Items;
}

// An item's counts line: "||" and each count in two digits.
inline std::string ItemCounts(std::initializer_list<int> Counts) {
    std::string line = "||";
    for (const int count : Counts)
        line += std::to_string(count / 10) + std::to_string(count % 10);
    return line;
}

// One item: its counts line and the lines of its fields in file order (form name, second
// name, component name, kind, extra text, source texts 1 to 3, translated texts 1 to 3);
// fields left out at the end are empty. Every line ends in CR LF.
inline std::string ItemText(const std::vector<std::vector<std::string>>& Fields) {
    std::string counts = "||";
    std::string lines;
    for (std::size_t i = 0; i < 11; ++i) {
        const std::size_t count = i < Fields.size() ? Fields[i].size() : 0;
        counts += std::to_string(count / 10) + std::to_string(count % 10);
        for (std::size_t n = 0; n < count; ++n)
            lines += Fields[i][n] + "\r\n";
    }
    return counts + "\r\n" + lines;
}

// Text scrambled as a ".lang" file is stored.
inline std::string Scrambled(std::string Text) {
    ApplyKeystream(Text);
    return Text;
}
