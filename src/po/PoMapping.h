#pragma once
// A language file as a PO file and back. One entry per text to translate: the msgctxt names the
// item ("Form.Component", with "~2", "~3" for later items of the same names) and the text
// (":1" to ":3"); the msgid is the source text, the msgstr the translated text. The header's
// values are entries whose msgctxt begins with "header:". Texts pass between the language's
// code page and UTF-8; CR LF in a text is "\n" in the PO file.

#include "po/PoFile.h"
#include "translations/TranslationStats.h"

#include <string>
#include <string_view>
#include <vector>

struct TPoExportOptions {
    int CodePage = 0;         // 0: the one that the header's fonts imply, else 1252
    std::string Language;     // the header's Language; empty: found from the language name
    std::string ProjectName;  // Project-Id-Version: the language file's name
    std::string RevisionDate; // PO-Revision-Date, "2026-01-31 12:00+0000"
    bool Template = false;    // a POT file: no translations, the header for msginit
};

struct TPoExport {
    std::string Po;
    int CodePage = 0;
    std::string Language; // the code written, empty when none was known
    TTextCounts Totals;
};

// The PO text of a language file's unscrambled bytes (a NUL ends the text), or its POT text
// (Options.Template: every msgstr empty, the header's fields placeholders, as msginit and
// msgmerge expect). Throws ESetupError
// for a code page that is not supported, and for a byte that the code page does not define,
// naming the entry.
TPoExport ExportPo(std::string_view LanguageBytes, const TPoExportOptions& Options);

struct TPoWarning {
    int Line; // of the PO file
    std::string Text;
};

constexpr std::size_t kMaxWarnings = 20;

struct TPoImport {
    std::string LanguageBytes; // the unscrambled language file
    int CodePage = 0;
    int Entries = 0;    // entries of the PO file besides its header, obsolete ones not counted
    int Taken = 0;      // entries whose text went into the file, changed or not
    int Fuzzy = 0;      // fuzzy entries, passed over
    int PassedOver = 0; // entries with a warning, passed over
    std::vector<TPoWarning> Warnings; // in the order of the lines, the first kMaxWarnings
    int MoreWarnings = 0;             // the warnings beyond those
};

// The template's unscrambled bytes with the PO file's texts in place of the template's: every
// other byte of the template stays, an item whose translation changes gets its line counts
// anew. Entries of the template that the PO file lacks keep the template's text. CodePage 0:
// the one that the resulting header's fonts imply, else 1252. Throws EPoError with the line for
// a PO file that is not well formed, a character that the code page cannot hold, a value that
// the file cannot store (a line break in a one-line header value, more than 99 lines), and a
// second entry for one msgctxt; ESetupError for a code page that is not supported;
// std::logic_error if the result would not read back as the template with the new texts.
TPoImport ImportPo(std::string_view Po, std::string_view TemplateBytes, int CodePage);

// The code page for a language file: Given when not 0, else the one that the first font
// descriptor with a character set implies, else 1252. Throws ESetupError when that code page is
// not supported.
int LanguageCodePage(const std::string* const Fonts[4], int Given);
