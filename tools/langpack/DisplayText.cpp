/*
 * Chooses the code page in which a language file's texts are shown and converts those texts to
 * UTF-8. When the whole text will not convert, it converts byte by byte instead.
 */
#include "DisplayText.h"

#include "common/CodePageTables.h"
#include "po/PoMapping.h"

int DisplayCodePage(const TLanguageFile& File, int Given) {
    const std::string* const fonts[4] = {&File.MainFont, &File.BrowserFont, &File.EditorFont,
                                         &File.GridFont};
    return LanguageCodePage(fonts, Given);
}

std::string DisplayText(std::string_view Text, int CodePage) {
    try {
        return CodePageToUtf8(Text, CodePage);
    } catch (const ECodePageError&) {
        // Each byte is tried alone: bytes that convert keep their place, and each byte that fails
        // becomes one replacement mark, so one bad byte does not hide the rest of the text.
        std::string out;
        for (std::size_t i = 0; i < Text.size(); ++i) {
            try {
                out += CodePageToUtf8(Text.substr(i, 1), CodePage);
            } catch (const ECodePageError&) {
                out += "\xEF\xBF\xBD";
            }
        }
        return out;
    }
}
