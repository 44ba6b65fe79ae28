/*
 * Maps a language name to the code that a PO header's language field takes, by a linear search of
 * one fixed table. Only the input is normalized, by trimming it and lowering its ASCII letters, so
 * every table name must already be stored in that form. Bytes outside ASCII are compared exactly
 * as stored.
 */
#include "po/LanguageCodes.h"

#include "common/Text.h"

namespace {
// One table row: the code returned, and the two names that select it, each compared as a whole
// string.
struct TLanguageName {
    const char* Code;
    const char* English;
    const char* Native; // UTF-8: ASCII letters small, others as the name is written
};

// The languages that the supported code pages write, and a few more.
constexpr TLanguageName kNames[] = {
    {"ar", "arabic", "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9"},
    {"bg", "bulgarian", "\xD0\x91\xD1\x8A\xD0\xBB\xD0\xB3\xD0\xB0\xD1\x80\xD1\x81\xD0\xBA\xD0\xB8"},
    {"ca", "catalan", "catal\xC3\xA0"},
    {"cs", "czech",
     "\xC4\x8C"
     "e\xC5\xA1tina"},
    {"da", "danish", "dansk"},
    {"de", "german", "deutsch"},
    {"el", "greek", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC"},
    {"en", "english", "english"},
    {"es", "spanish", "espa\xC3\xB1ol"},
    {"et", "estonian", "eesti"},
    {"fa", "persian", "\xD9\x81\xD8\xA7\xD8\xB1\xD8\xB3\xDB\x8C"},
    {"fi", "finnish", "suomi"},
    {"fr", "french",
     "fran\xC3\xA7"
     "ais"},
    {"he", "hebrew", "\xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA"},
    {"hr", "croatian", "hrvatski"},
    {"hu", "hungarian", "magyar"},
    {"is", "icelandic", "\xC3\x8Dslenska"},
    {"it", "italian", "italiano"},
    {"ja", "japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
    {"ko", "korean", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"},
    {"lt", "lithuanian", "lietuvi\xC5\xB3"},
    {"lv", "latvian", "latvie\xC5\xA1u"},
    {"mk", "macedonian",
     "\xD0\x9C\xD0\xB0\xD0\xBA\xD0\xB5\xD0\xB4\xD0\xBE\xD0\xBD\xD1\x81\xD0\xBA\xD0\xB8"},
    {"nb", "norwegian", "norsk"},
    {"nl", "dutch", "nederlands"},
    {"pl", "polish", "polski"},
    {"pt", "portuguese", "portugu\xC3\xAAs"},
    {"pt_BR", "brazilian portuguese", "portugu\xC3\xAAs do brasil"},
    {"ro", "romanian", "rom\xC3\xA2n\xC4\x83"},
    {"ru", "russian", "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9"},
    {"sk", "slovak", "sloven\xC4\x8Dina"},
    {"sl", "slovenian", "sloven\xC5\xA1\xC4\x8Dina"},
    {"sr", "serbian", "\xD0\xA1\xD1\x80\xD0\xBF\xD1\x81\xD0\xBA\xD0\xB8"},
    {"sv", "swedish", "svenska"},
    {"th", "thai", "\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2"},
    {"tr", "turkish",
     "t\xC3\xBCrk\xC3\xA7"
     "e"},
    {"uk", "ukrainian",
     "\xD0\xA3\xD0\xBA\xD1\x80\xD0\xB0\xD1\x97\xD0\xBD\xD1\x81\xD1\x8C\xD0\xBA\xD0\xB0"},
    {"vi", "vietnamese", "ti\xE1\xBA\xBFng vi\xE1\xBB\x87t"},
    {"zh", "chinese", "\xE4\xB8\xAD\xE6\x96\x87"},
};
} // namespace

std::string LanguageCodeOf(const std::string& Utf8Name) {
    // Trimming and lowering make "  German " and "DEUTSCH" both find "de"; a letter outside ASCII
    // must match the table's bytes and case exactly.
    const std::string name = LowerAscii(Trim(Utf8Name));
    // Rows are tried in table order, and the first whose English or native name equals the input
    // wins. "brazilian portuguese" selects "pt_BR", not "pt", since a name never matches in part.
    for (const TLanguageName& language : kNames)
        if (name == language.English || name == language.Native)
            return language.Code;
    // An empty or blank input, or any unknown name, gives an empty code.
    return {};
}
