#include "po/PoMapping.h"

#include "common/CodePageTables.h"
#include "common/Text.h"
#include "pack/FontDescriptor.h"
#include "po/LanguageCodes.h"
#include "po/LanguageLayout.h"
#include "po/PascalFormat.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

namespace {
constexpr std::string_view kHeaderContext = "header:";
constexpr std::string_view kSettingsMarker = " [SETTINGS] ";
constexpr std::string_view kFontFieldPrefix = "X-Langpack-"; // PO header fields of the fonts
constexpr int kTextCount = 3;
constexpr int kFirstTranslatedField = 8;
constexpr std::size_t kMaxFieldLines = 99; // two digits in the counts line

const char* const kCharSetNote =
    "The character set also decides the code page of every text: 0 Western (1252), 238 "
    "Central European (1250), 204 Cyrillic (1251), 161 Greek (1253), 162 Turkish (1254), 177 "
    "Hebrew (1255), 178 Arabic (1256), 186 Baltic (1257), 163 Vietnamese (1258), 222 Thai "
    "(874).";

// A header value as an entry. Line: the header line, or kDescription / kSettings.
constexpr int kDescription = -1, kSettings = -2;
struct THeaderField {
    const char* Name;  // the msgctxt after "header:"
    const char* Label; // the msgid
    const char* Comment;
    std::string TLanguageFile::*Field;
    int Line;
    bool Font;
};
const THeaderField kHeaderFields[] = {
    {"LanguageName", "Language name",
     "The language's name, as the wizard and the host show it (header line 0).",
     &TLanguageFile::LanguageName, 0, false},
    {"Author", "Author", "The author or credits line (header line 1).", &TLanguageFile::Author, 1,
     false},
    {"HeaderText2", "Header text 2", "A text of header line 2.", &TLanguageFile::HeaderText2, 2,
     false},
    {"HeaderText4", "Header text 4", "A text of header line 4.", &TLanguageFile::HeaderText4, 4,
     false},
    {"MainFont", "Font of the main windows",
     "Font descriptor of the host's main windows (header line 5): name,size,unused,character "
     "set.",
     &TLanguageFile::MainFont, 5, true},
    {"BrowserFont", "Font of the object browser",
     "Font descriptor of the host's object browser (header line 6): name,size,unused,character "
     "set.",
     &TLanguageFile::BrowserFont, 6, true},
    {"EditorFont", "Font of the code editor",
     "Font descriptor of the host's code editor (header line 7): name,size,unused,character "
     "set.",
     &TLanguageFile::EditorFont, 7, true},
    {"GridFont", "Font of the result grids",
     "Font descriptor of the host's result grids (header line 8): name,size,unused,character "
     "set.",
     &TLanguageFile::GridFont, 8, true},
    {"HeaderText9", "Header text 9", "A text of header line 9.", &TLanguageFile::HeaderText9, 9,
     false},
    {"Description", "Description", "The pack's description (the header lines from line 10 on).",
     &TLanguageFile::Description, kDescription, false},
    {"Settings", "Settings",
     "The language's settings, one per line (the header lines after \" [SETTINGS] \").",
     &TLanguageFile::Settings, kSettings, false},
};
constexpr std::size_t kHeaderFieldCount = sizeof kHeaderFields / sizeof kHeaderFields[0];

std::string_view SourceText(const TTranslateItem& Item, int N) {
    return N == 0 ? Item.SourceText1 : N == 1 ? Item.SourceText2 : Item.SourceText3;
}
std::string_view TranslatedText(const TTranslateItem& Item, int N) {
    return N == 0 ? Item.TranslatedText1 : N == 1 ? Item.TranslatedText2 : Item.TranslatedText3;
}

std::string Replace(std::string Text, std::string_view From, std::string_view To) {
    for (std::size_t i = 0; (i = Text.find(From, i)) != std::string::npos; i += To.size())
        Text.replace(i, From.size(), To);
    return Text;
}

// 8-bit text of the code page as a PO string: UTF-8, CR LF as "\n". What: the entry, for the
// message of a failure.
std::string ToPo(std::string_view Text, int CodePage, const std::string& What) {
    try {
        return Replace(CodePageToUtf8(Text, CodePage), "\r\n", "\n");
    } catch (const ECodePageError& E) {
        throw ESetupError(What + ": " + E.what());
    }
}

// A PO string as the lines of the code page that the file stores for it. Lines break at LF,
// CR LF or CR; leading empty lines are dropped, as the loader drops them.
std::vector<std::string> FromPo(const std::string& Utf8, int CodePage, int Line,
                                const std::string& What) {
    std::string text;
    try {
        text = Utf8ToCodePage(Utf8, CodePage);
    } catch (const ECodePageError& E) {
        throw EPoError(Line, What + ": " + E.what());
    }
    if (text.find('\0') != std::string::npos)
        throw EPoError(Line, What + ": a NUL character would end the language file");
    if (text.empty())
        return {};
    std::vector<std::string> lines = LinePieces(text);
    std::size_t first = 0;
    while (first < lines.size() && lines[first].empty())
        ++first;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
    return lines;
}

std::string JoinLines(const std::vector<std::string>& Lines) {
    std::string text;
    for (std::size_t i = 0; i < Lines.size(); ++i)
        text += (i ? "\r\n" : "") + Lines[i];
    return text;
}

std::string Quoted(const std::string& Text) {
    return "\"" + Text + "\"";
}

std::string HeaderContext(const THeaderField& Field) {
    return std::string(kHeaderContext) + Field.Name;
}

std::string TextContext(const std::string& ItemKey, int N) {
    return ItemKey + ":" + std::to_string(N + 1);
}

// The msgctxt that exports before the stable ones wrote: "Form.Component" for each item, with
// "~2", "~3", ... after later items of the same names (so they moved with inserted items).
std::vector<std::string> LegacyItemKeys(const TLanguageFile& File, int CodePage) {
    std::vector<std::string> keys;
    std::set<std::string> used;
    for (int i = 0; i < File.Count(); ++i) {
        const TTranslateItem& item = File.Items(i);
        const std::string what = "the names of item " + std::to_string(i + 1);
        const std::string base =
            ToPo(item.FormName, CodePage, what) + "." + ToPo(item.ComponentName, CodePage, what);
        std::string key = base;
        for (int k = 2; !used.insert(key).second; ++k)
            key = base + "~" + std::to_string(k);
        keys.push_back(key);
    }
    return keys;
}

std::string WithoutFinalBreaks(std::string Text) {
    while (!Text.empty() && Text.back() == '\n')
        Text.pop_back();
    return Text;
}

// The texts of a template as the PO file names them: per item and text number, the msgctxt and
// the source text in UTF-8 without its final line breaks (both empty where there is no source).
struct TTextNames {
    std::vector<std::array<std::string, kTextCount>> Contexts, Sources;
};

// The msgctxt of each text is what identifies it, never its position: "Form.Component", then
// "[Second name]" when the item has one, then ":n"; a text whose msgctxt and source an earlier
// text already has gets "#2", "#3", ... after it. So inserting, removing or moving other items
// changes no msgctxt.
TTextNames NamesOfTexts(const TLanguageFile& File, int CodePage) {
    TTextNames names;
    const auto count = static_cast<std::size_t>(File.Count());
    names.Contexts.resize(count);
    names.Sources.resize(count);
    std::map<std::pair<std::string, std::string>, int> seen;
    for (std::size_t i = 0; i < count; ++i) {
        const TTranslateItem& item = File.Items(static_cast<int>(i));
        const std::string what = "the names of item " + std::to_string(i + 1);
        std::string base =
            ToPo(item.FormName, CodePage, what) + "." + ToPo(item.ComponentName, CodePage, what);
        if (!item.SecondaryName.empty())
            base += "[" + ToPo(item.SecondaryName, CodePage, what) + "]";
        for (int n = 0; n < kTextCount; ++n) {
            if (SourceText(item, n).empty())
                continue;
            const std::string context = base + ":" + std::to_string(n + 1);
            std::string source = WithoutFinalBreaks(ToPo(SourceText(item, n), CodePage, context));
            const int k = ++seen[{context, source}];
            names.Contexts[i][static_cast<std::size_t>(n)] =
                k == 1 ? context : context + "#" + std::to_string(k);
            names.Sources[i][static_cast<std::size_t>(n)] = std::move(source);
        }
    }
    return names;
}

// The msgid of a source text: msgfmt wants a msgid and its msgstr to agree on ending with a
// line break, so when the two disagree the msgid follows the translation. The source text
// itself comes from the template on import.
std::string MsgId(std::string Source, const std::string& Translation) {
    if (Translation.empty())
        return Source;
    const bool sourceBreak = !Source.empty() && Source.back() == '\n';
    const bool translationBreak = Translation.back() == '\n';
    if (sourceBreak && !translationBreak) {
        while (!Source.empty() && Source.back() == '\n')
            Source.pop_back();
    } else if (!sourceBreak && translationBreak) {
        Source += '\n';
    }
    return Source;
}

bool IsInteger(const std::string& Text) {
    if (Text.empty() || Text.size() > 9)
        return false;
    for (const char c : Text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

const char* const kFontNames[4] = {"MainFont", "BrowserFont", "EditorFont", "GridFont"};

// Empty (no font), or a name and a size that is a number, and a character set that is one
// where it is given: what a translated label never is.
bool IsFontDescriptor(const std::string& Value) {
    if (Value.empty())
        return true;
    const std::vector<std::string> items = SplitFontDescriptor(Value);
    return items.size() >= 2 && !items[0].empty() && IsInteger(items[1]) &&
           (items.size() < 4 || IsInteger(items[3]));
}
} // namespace

int LanguageCodePage(const std::string* const Fonts[4], int Given) {
    int codePage = Given;
    for (int i = 0; i < 4 && codePage == 0; ++i) {
        const std::vector<std::string> items = SplitFontDescriptor(*Fonts[i]);
        if (items.size() >= 4 && IsInteger(items[3]))
            codePage = CodePageOfCharSet(std::stoi(items[3]));
    }
    if (codePage == 0)
        codePage = 1252;
    if (!IsSupportedCodePage(codePage))
        throw ESetupError("code page " + std::to_string(codePage) +
                          " is not supported (874 and 1250 to 1258 are)" +
                          (Given ? "" : "; the fonts' character set implies it"));
    return codePage;
}

TPoExport ExportPo(std::string_view LanguageBytes, const TPoExportOptions& Options) {
    const std::string_view text = LanguageBytes.substr(0, LanguageBytes.find('\0'));
    TLanguageFile file;
    file.LoadFromText(text);
    TPoExport result;
    const std::string* const fonts[4] = {&file.MainFont, &file.BrowserFont, &file.EditorFont,
                                         &file.GridFont};
    const int codePage = result.CodePage = LanguageCodePage(fonts, Options.CodePage);

    std::vector<TPoEntry> entries;
    const std::string languageName = ToPo(file.LanguageName, codePage, "header:LanguageName");
    result.Language = Options.Language.empty() ? LanguageCodeOf(languageName) : Options.Language;
    TPoEntry& header = entries.emplace_back();
    header.TranslatorComments = {Options.ProjectName + ", code page " + std::to_string(codePage) +
                                 ": every text must fit it."};
    const bool pot = Options.Template;
    if (pot) {
        header.Flags = {"fuzzy"};
        result.Language.clear();
    }
    header.Strings = {"Project-Id-Version: " + Options.ProjectName + "\n" +
                      (pot ? "POT-Creation-Date: " + Options.RevisionDate +
                                 "\n"
                                 "PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\n"
                                 "Last-Translator: FULL NAME <EMAIL@ADDRESS>\n"
                                 "Language-Team: LANGUAGE <LL@li.org>\n"
                           : "PO-Revision-Date: " + Options.RevisionDate +
                                 "\n"
                                 "Last-Translator: " +
                                 ToPo(file.Author, codePage, "header:Author") +
                                 "\n"
                                 "Language-Team: " +
                                 languageName + "\n") +
                      "Language: " + result.Language +
                      "\n"
                      "MIME-Version: 1.0\n"
                      "Content-Type: text/plain; charset=UTF-8\n"
                      "Content-Transfer-Encoding: 8bit\n"
                      "X-Generator: langpack\n"};
    // The fonts are settings, not texts: fields of the PO header, where translation tools
    // neither count them as untranslated nor offer them for translation.
    header.TranslatorComments.emplace_back(
        "The fonts are the header fields X-Langpack-MainFont (the host's main windows), "
        "-BrowserFont, -EditorFont and -GridFont: name,size,unused,character set.");
    header.TranslatorComments.emplace_back(kCharSetNote);
    for (const THeaderField& field : kHeaderFields)
        if (field.Font)
            header.Strings[0] += std::string(kFontFieldPrefix) + field.Name + ": " +
                                 ToPo(file.*field.Field, codePage, HeaderContext(field)) + "\n";

    for (const THeaderField& field : kHeaderFields) {
        // A value that the file leaves empty has no entry, so that it never counts as
        // untranslated; the fonts are header fields.
        if (field.Font || (file.*field.Field).empty())
            continue;
        TPoEntry& entry = entries.emplace_back();
        entry.ExtractedComments = {field.Comment};
        entry.HasContext = true;
        entry.Context = HeaderContext(field);
        entry.Id = field.Label;
        entry.Strings = {pot ? "" : ToPo(file.*field.Field, codePage, entry.Context)};
    }

    const TTextNames names = NamesOfTexts(file, codePage);
    for (int i = 0; i < file.Count(); ++i) {
        const TTranslateItem& item = file.Items(i);
        for (int n = 0; n < kTextCount; ++n) {
            if (SourceText(item, n).empty())
                continue;
            TPoEntry entry;
            entry.HasContext = true;
            entry.Context =
                names.Contexts[static_cast<std::size_t>(i)][static_cast<std::size_t>(n)];
            if (!item.SecondaryName.empty())
                entry.ExtractedComments.push_back(
                    "Second name: " + ToPo(item.SecondaryName, codePage, entry.Context));
            if (item.Kind == "Message")
                entry.ExtractedComments.emplace_back("A message.");
            else if (!item.Kind.empty())
                entry.ExtractedComments.push_back("Kind: " +
                                                  ToPo(item.Kind, codePage, entry.Context));
            if (!item.ExtraText.empty())
                entry.ExtractedComments.push_back("Extra text: " +
                                                  ToPo(item.ExtraText, codePage, entry.Context));
            const std::string source = ToPo(SourceText(item, n), codePage, entry.Context);
            const std::string translation =
                pot ? "" : ToPo(TranslatedText(item, n), codePage, entry.Context);
            entry.Id = MsgId(source, translation);
            entry.Strings = {translation};
            // Texts with directives of the host's Format: msgfmt --check-format then refuses a
            // translation that drops or changes one. Not where the file's own translation
            // already does, which msgfmt would refuse.
            if (const auto arguments = PascalFormatArguments(entry.Id);
                arguments && !arguments->empty() &&
                (translation.empty() || PascalFormatMismatch(entry.Id, translation).empty()))
                entry.Flags.emplace_back(kPascalFormatFlag);
            entries.push_back(std::move(entry));
        }
    }
    result.Totals = CountTexts(file).Total;
    result.Po = WritePo(entries);
    return result;
}

namespace {
struct TEdit {
    std::size_t Begin, End;
    std::string Bytes;
};

using TNewTexts = std::array<std::optional<std::vector<std::string>>, kTextCount>;

// The item with new lines for the translated texts that change, its counts written anew: the
// other fields keep their lines byte for byte, and a field that ran past the end of the text
// gets the count of the lines it took.
std::string RebuildItem(std::string_view Text, const TItemLayout& Item, const TNewTexts& New,
                        std::string_view DefaultEnd) {
    std::string_view end = LineEndAt(Text, Item.CountsEnd);
    if (end.empty())
        end = DefaultEnd;
    std::string out = "||";
    for (int f = 0; f < 11; ++f) {
        const auto& lines = f >= kFirstTranslatedField ? New[f - kFirstTranslatedField]
                                                       : std::optional<std::vector<std::string>>();
        const std::size_t count = lines ? lines->size()
                                  : f < Item.CountsRead
                                      ? static_cast<std::size_t>(Item.Fields[f].Lines)
                                      : 0;
        out += static_cast<char>('0' + count / 10);
        out += static_cast<char>('0' + count % 10);
    }
    const std::string_view counts = Text.substr(Item.Begin, Item.CountsEnd - Item.Begin);
    if (Item.CountsRead == 11 && counts.size() > 24)
        out += counts.substr(24); // what follows the counts, which the loader passes over
    out += end;
    for (int f = 0; f < 11; ++f) {
        const auto& lines = f >= kFirstTranslatedField ? New[f - kFirstTranslatedField]
                                                       : std::optional<std::vector<std::string>>();
        if (lines) {
            for (const std::string& line : *lines)
                out.append(line).append(end);
        } else if (f < Item.CountsRead) {
            const TLineRun& run = Item.Fields[f];
            const std::string_view raw = Text.substr(run.Begin, run.End - run.Begin);
            out += raw;
            if (!raw.empty() && raw.back() != '\n' && raw.back() != '\r')
                out += end; // the text's last line, now followed by more
        }
    }
    return out;
}

// Throws unless Text reads back as the template with the new values: the edits must change
// nothing else.
void CheckReadsBack(std::string_view Text, const TLanguageFile& Template,
                    const std::string NewHeader[], const std::vector<TNewTexts>& NewTexts) {
    TLanguageFile result;
    result.LoadFromText(Text);
    bool same =
        result.Count() == Template.Count() && result.HeaderSwitch3 == Template.HeaderSwitch3;
    for (std::size_t h = 0; h < kHeaderFieldCount; ++h)
        same = same && result.*kHeaderFields[h].Field == NewHeader[h];
    for (int i = 0; same && i < result.Count(); ++i) {
        const TTranslateItem &a = result.Items(i), &b = Template.Items(i);
        same = a.FormName == b.FormName && a.SecondaryName == b.SecondaryName &&
               a.ComponentName == b.ComponentName && a.Kind == b.Kind &&
               a.ExtraText == b.ExtraText && a.SourceText1 == b.SourceText1 &&
               a.SourceText2 == b.SourceText2 && a.SourceText3 == b.SourceText3;
        for (int n = 0; same && n < kTextCount; ++n) {
            const auto& lines = NewTexts[static_cast<std::size_t>(i)][static_cast<std::size_t>(n)];
            const std::string expected =
                lines ? JoinLines(*lines) : std::string(TranslatedText(b, n));
            same = TranslatedText(a, n) == expected;
        }
    }
    if (!same)
        throw std::logic_error("the new language file does not read back as intended");
}
} // namespace

namespace {
// Keeps the first warnings and counts the others: a file of many unknown entries would
// otherwise print a line for each.
void AddWarning(TPoImport& Result, int Line, std::string Text) {
    if (Result.Warnings.size() < kMaxWarnings)
        Result.Warnings.push_back({Line, std::move(Text)});
    else
        ++Result.MoreWarnings;
}
} // namespace

TPoImport ImportPo(std::string_view Po, std::string_view TemplateBytes, int GivenCodePage) {
    TPoImport result;
    // Two readings of the PO file, neither of which keeps its entries: the first takes the
    // header and the header values (which decide the code page), the second the texts. A file
    // of many entries is so held once, as its text.
    std::optional<TPoEntry> header;
    std::map<std::string, TPoEntry> headerEntries; // non-fuzzy, by msgctxt
    bool any = false;
    const TPoPlace badUtf8 = ReadPo(Po, [&](TPoEntry&& Entry) {
        any = true;
        if (Entry.IsHeader()) {
            if (!header)
                header = std::move(Entry);
            return;
        }
        ++result.Entries;
        // Only the header values' own msgctxt: an item's may begin with "header:" too, and
        // several items share one, told apart by their msgid.
        if (Entry.IsFuzzy() || !Entry.HasContext || Entry.HasPlural ||
            std::none_of(
                std::begin(kHeaderFields), std::end(kHeaderFields),
                [&](const THeaderField& Field) { return Entry.Context == HeaderContext(Field); }))
            return;
        const auto [first, added] = headerEntries.emplace(Entry.Context, Entry);
        if (!added)
            throw EPoError(Entry.Line, "a second entry for " + PoQuoted(Entry.Context) +
                                           " (the first is on line " +
                                           std::to_string(first->second.Line) + ")");
    });
    const std::string type =
        header ? PoHeaderField(header->Strings.empty() ? "" : header->Strings[0], "Content-Type")
               : "";
    const std::size_t charset = LowerAscii(type).find("charset=");
    if (charset == std::string::npos && any) {
        // gettext reads such a file as it is, so UTF-8 is the one reading that can be right.
        AddWarning(result, header ? header->Line : 1,
                   header ? "the header gives no charset: read as UTF-8"
                          : "the file has no header: read as UTF-8");
    } else if (charset != std::string::npos) {
        const std::string name = UpperAscii(Trim(type.substr(charset + 8)));
        if (name != "UTF-8" && name != "UTF8")
            throw EPoError(header->Line, "the header gives the charset " +
                                             PoQuoted(name.empty() ? type : name) +
                                             ": langpack reads UTF-8 only");
    }
    if (badUtf8.Line)
        throw EPoError(badUtf8.Line, "no valid UTF-8", badUtf8.Column);

    const std::size_t nul = TemplateBytes.find('\0');
    const std::string_view text = TemplateBytes.substr(0, nul);
    const std::string_view tail =
        nul == std::string_view::npos ? std::string_view() : TemplateBytes.substr(nul);
    TLanguageFile file;
    file.LoadFromText(text);
    const TLanguageLayout layout = LayoutOf(text);
    auto msgstr = [](const TPoEntry& Entry) {
        return Entry.Strings.empty() ? std::string() : Entry.Strings[0];
    };

    // The fonts: the PO header's fields, or entries of earlier exports. A changed value that is
    // no font descriptor (a translated label, say) never replaces a font: a warning, and the
    // template's font stays. The code page follows the fonts as the PO file leaves them; a
    // character set that the PO file sets is the PO file's fault, at its line.
    std::string fonts[4]; // for the choice of the code page: UTF-8 or the template's bytes
    const std::string* fontPointers[4];
    std::string fontValues[4]; // what the PO file gives, UTF-8
    int fontLines[4] = {};     // where; 0: nothing
    const TPoEntry* fontEntries[4] = {};
    const std::string headerText = header && !header->Strings.empty() ? header->Strings[0] : "";
    for (int i = 0, h = 0; h < static_cast<int>(kHeaderFieldCount); ++h) {
        const THeaderField& field = kHeaderFields[h];
        if (!field.Font)
            continue;
        fontPointers[i] = &fonts[i];
        fonts[i] = file.*field.Field;
        const std::string name = std::string(kFontFieldPrefix) + field.Name;
        if (const auto found = headerEntries.find(HeaderContext(field));
            found != headerEntries.end()) {
            fontEntries[i] = &found->second;
            fontValues[i] = msgstr(found->second);
            fontLines[i] = found->second.Line;
        } else if (header && HasPoHeaderField(headerText, name)) {
            fontValues[i] = PoHeaderField(headerText, name);
            fontLines[i] = header->Line;
        }
        if (fontLines[i] && IsFontDescriptor(fontValues[i]))
            fonts[i] = fontValues[i];
        ++i;
    }
    int codePage = 0;
    try {
        codePage = result.CodePage = LanguageCodePage(fontPointers, GivenCodePage);
    } catch (const ESetupError& E) {
        for (int i = 0; i < 4 && GivenCodePage == 0; ++i) {
            const std::vector<std::string> items = SplitFontDescriptor(fonts[i]);
            if (items.size() < 4 || !IsInteger(items[3]) ||
                CodePageOfCharSet(std::stoi(items[3])) == 0)
                continue;
            if (fontLines[i])
                throw EPoError(
                    fontLines[i],
                    (fontEntries[i]
                         ? "the translation of " + PoQuoted(fontEntries[i]->Context)
                         : "the header field " + std::string(kFontFieldPrefix) + kFontNames[i]) +
                        ": " + E.what());
            break;
        }
        throw;
    }
    std::string newFonts[4];
    bool fontChanged[4] = {};
    std::set<std::string> passedOverFonts; // msgctxt of font entries the second reading skips
    for (int i = 0, h = 0; h < static_cast<int>(kHeaderFieldCount); ++h) {
        const THeaderField& field = kHeaderFields[h];
        if (!field.Font)
            continue;
        const int n = i++;
        if (!fontLines[n])
            continue;
        if (fontEntries[n])
            passedOverFonts.insert(fontEntries[n]->Context); // taken here, not there
        const std::string old = ToPo(file.*field.Field, codePage, HeaderContext(field));
        // A header field's value comes trimmed: blanks around the template's font stay.
        if (fontValues[n] == old || (!fontEntries[n] && fontValues[n] == TrimPoBlanks(old)))
            continue;
        const std::string what =
            fontEntries[n] ? "the translation of " + PoQuoted(fontEntries[n]->Context)
                           : "the header field " + std::string(kFontFieldPrefix) + field.Name;
        if (!IsFontDescriptor(fontValues[n])) {
            AddWarning(result, fontLines[n],
                       what + " is no font descriptor (name,size,unused,character set): the "
                              "template's font stays");
            continue;
        }
        const std::vector<std::string> lines = FromPo(fontValues[n], codePage, fontLines[n], what);
        if (lines.size() > 1 || fontValues[n].find_first_of("\r\n") != std::string::npos)
            throw EPoError(fontLines[n], what + ": a header line holds no line break");
        newFonts[n] = lines.empty() ? "" : lines[0];
        fontChanged[n] = true;
    }
    for (int n = 0; n < 4; ++n)
        if (fontEntries[n])
            ++(IsFontDescriptor(fontValues[n]) || !fontChanged[n] ? result.Taken
                                                                  : result.PassedOver);

    // A text is found by its msgctxt and source text; a msgctxt of an earlier export by the
    // item's place, or else by the one text of those names with that source.
    using TTextRef = std::pair<int, int>; // item, text
    const TTextNames names = NamesOfTexts(file, codePage);
    const std::vector<std::string> legacyKeys = LegacyItemKeys(file, codePage);
    std::map<std::pair<std::string, std::string>, TTextRef> byName;
    std::set<std::string> contexts;
    std::map<std::string, TTextRef> byLegacyName;
    std::map<std::string, std::vector<TTextRef>> byLegacyBase; // "Form.Component:n"
    for (int i = 0; i < file.Count(); ++i) {
        const auto item = static_cast<std::size_t>(i);
        const TTranslateItem& it = file.Items(i);
        const std::string what = "the names of item " + std::to_string(i + 1);
        const std::string legacyBase =
            ToPo(it.FormName, codePage, what) + "." + ToPo(it.ComponentName, codePage, what);
        for (int n = 0; n < kTextCount; ++n) {
            if (SourceText(it, n).empty())
                continue;
            const auto t = static_cast<std::size_t>(n);
            byName.emplace(std::make_pair(names.Contexts[item][t], names.Sources[item][t]),
                           TTextRef(i, n));
            contexts.insert(names.Contexts[item][t]);
            byLegacyName.emplace(TextContext(legacyKeys[item], n), TTextRef(i, n));
            byLegacyBase[TextContext(legacyBase, n)].emplace_back(i, n);
        }
    }
    auto sourceOf = [&](TTextRef Ref) -> const std::string& {
        return names
            .Sources[static_cast<std::size_t>(Ref.first)][static_cast<std::size_t>(Ref.second)];
    };
    // "Form.Component~2:1" of an earlier export as "Form.Component:1".
    auto legacyBaseOf = [](const std::string& Context) {
        const std::size_t colon = Context.rfind(':');
        if (colon == std::string::npos)
            return Context;
        std::size_t end = colon;
        while (end > 0 && Context[end - 1] >= '0' && Context[end - 1] <= '9')
            --end;
        if (end < colon && end > 0 && Context[end - 1] == '~')
            return Context.substr(0, end - 1) + Context.substr(colon);
        return Context;
    };

    std::string newHeader[kHeaderFieldCount];
    int headerLine[kHeaderFieldCount] = {};
    for (std::size_t h = 0, n = 0; h < kHeaderFieldCount; ++h) {
        newHeader[h] = file.*kHeaderFields[h].Field;
        if (kHeaderFields[h].Font && fontChanged[n++]) {
            newHeader[h] = newFonts[n - 1];
            headerLine[h] = fontLines[n - 1];
        }
    }
    std::vector<TNewTexts> newTexts(static_cast<std::size_t>(file.Count()));
    std::map<TTextRef, int> taken; // the line of the entry that each text took

    ReadPo(Po, [&](TPoEntry&& Entry) {
        const TPoEntry* const entry = &Entry;
        if (entry->IsHeader())
            return;
        if (entry->IsFuzzy()) {
            ++result.Fuzzy;
            return;
        }
        // msgfmt --check refuses these: a translation that adds or drops a line break at the
        // start or the end of its text.
        if (!entry->HasPlural && !msgstr(*entry).empty()) {
            const auto breakAt = [](const std::string& Text, bool End) {
                return !Text.empty() && (End ? Text.back() : Text.front()) == '\n';
            };
            for (const bool end : {false, true})
                if (breakAt(entry->Id, end) != breakAt(msgstr(*entry), end))
                    throw EPoError(entry->StringLine,
                                   std::string("'msgid' and 'msgstr' entries do not both ") +
                                       (end ? "end" : "begin") + " with '\\n'");
        }
        if (!msgstr(*entry).empty() && std::find(entry->Flags.begin(), entry->Flags.end(),
                                                 kPascalFormatFlag) != entry->Flags.end())
            if (const std::string mismatch = PascalFormatMismatch(entry->Id, msgstr(*entry));
                !mismatch.empty())
                throw EPoError(entry->StringLine, mismatch);
        if (!entry->HasContext || entry->HasPlural) {
            AddWarning(result, entry->Line,
                       entry->HasPlural ? "an entry with plural forms: passed over"
                                        : "an entry without msgctxt: passed over");
            ++result.PassedOver;
            return;
        }
        const std::string& context = entry->Context;
        if (passedOverFonts.count(context))
            return; // taken with the fonts, or passed over with a warning
        const std::string what = "the translation of " + PoQuoted(context);
        std::size_t h = 0;
        while (h < kHeaderFieldCount && context != HeaderContext(kHeaderFields[h]))
            ++h;
        if (h < kHeaderFieldCount) {
            const THeaderField& field = kHeaderFields[h];
            std::vector<std::string> lines = FromPo(msgstr(*entry), codePage, entry->Line, what);
            if (field.Line >= 0) {
                if (lines.size() > 1 || msgstr(*entry).find_first_of("\r\n") != std::string::npos)
                    throw EPoError(entry->Line, what + ": a header line holds no line break");
                newHeader[h] = lines.empty() ? "" : lines[0];
            } else {
                newHeader[h] = Trim(JoinLines(lines));
                for (const std::string& line : LinePieces(newHeader[h]))
                    if (line == kSettingsMarker)
                        throw EPoError(entry->Line, what + ": the line " +
                                                        Quoted(std::string(kSettingsMarker)) +
                                                        " would switch to the settings");
            }
            headerLine[h] = entry->Line;
            ++result.Taken;
            return;
        }
        const std::string id = WithoutFinalBreaks(entry->Id);
        std::optional<TTextRef> target;
        if (const auto found = byName.find({context, id}); found != byName.end()) {
            target = found->second;
        } else if (const auto legacy = byLegacyName.find(context);
                   legacy != byLegacyName.end() && sourceOf(legacy->second) == id) {
            target = legacy->second;
        } else if (const auto base = byLegacyBase.find(legacyBaseOf(context));
                   !contexts.count(context) && base != byLegacyBase.end()) {
            int matching = 0;
            for (const TTextRef& ref : base->second)
                if (sourceOf(ref) == id && ++matching == 1)
                    target = ref;
            if (matching != 1)
                target.reset(); // none, or no telling which
        }
        if (!target) {
            const bool known = contexts.count(context) || byLegacyName.count(context) ||
                               byLegacyBase.count(legacyBaseOf(context));
            AddWarning(result, entry->Line,
                       known ? "the msgid of " + PoQuoted(context) +
                                   " is not the template's source text: passed over"
                             : "the template has no text " + PoQuoted(context) + ": passed over");
            ++result.PassedOver;
            return;
        }
        const auto [first, added] = taken.emplace(*target, entry->Line);
        if (!added)
            throw EPoError(entry->Line, "a second entry for " + PoQuoted(context) +
                                            " (the first is on line " +
                                            std::to_string(first->second) + ")");
        std::vector<std::string> lines = FromPo(msgstr(*entry), codePage, entry->Line, what);
        if (lines.size() > kMaxFieldLines)
            throw EPoError(entry->Line, what + " has " + std::to_string(lines.size()) +
                                            " lines; a text holds at most 99");
        newTexts[static_cast<std::size_t>(target->first)]
                [static_cast<std::size_t>(target->second)] = std::move(lines);
        ++result.Taken;
    });

    // The edits, in the order of the text.
    const std::string_view defaultEnd = [&] {
        const std::string_view end = LineEndAt(text, FindLineEnd(text, 0));
        return end.empty() ? std::string_view("\r\n") : end;
    }();
    std::vector<TEdit> edits;
    bool blockChanged = false;
    int blockLine = 0;
    for (std::size_t h = 0; h < kHeaderFieldCount; ++h) {
        const THeaderField& field = kHeaderFields[h];
        if (newHeader[h] == file.*field.Field)
            continue;
        if (field.Line < 0) {
            blockChanged = true;
            blockLine = blockLine ? blockLine : headerLine[h];
            continue;
        }
        const auto line = static_cast<std::size_t>(field.Line);
        if (!layout.IsHeaderLine[line])
            throw EPoError(headerLine[h], "the template has no header line " +
                                              std::to_string(line) +
                                              " (a line that begins with \":\") for " +
                                              Quoted(HeaderContext(field)));
        edits.push_back({layout.LineBegin[line] + 1, layout.LineEnd[line], newHeader[h]});
    }
    if (blockChanged) {
        if (layout.Block.Lines == 0 && !layout.IsHeaderLine[9])
            throw EPoError(blockLine,
                           "the template has no header line 9 to put the description and "
                           "settings after");
        std::string block;
        if (layout.Block.Lines == 0 && !text.empty() && text.back() != '\n' && text.back() != '\r')
            block += defaultEnd; // line 9 was the last line
        const std::string& description = newHeader[kHeaderFieldCount - 2];
        const std::string& settings = newHeader[kHeaderFieldCount - 1];
        if (!description.empty())
            for (const std::string& line : LinePieces(description))
                block.append(":").append(line).append(defaultEnd);
        if (!settings.empty()) {
            block.append(":").append(kSettingsMarker).append(defaultEnd);
            for (const std::string& line : LinePieces(settings))
                block.append(":").append(line).append(defaultEnd);
        }
        edits.push_back({layout.Block.Begin, layout.Block.End, block});
    }
    for (int i = 0; i < file.Count(); ++i) {
        TNewTexts& changes = newTexts[static_cast<std::size_t>(i)];
        bool changed = false;
        for (int n = 0; n < kTextCount; ++n) {
            auto& lines = changes[static_cast<std::size_t>(n)];
            if (lines && JoinLines(*lines) == TranslatedText(file.Items(i), n))
                lines.reset(); // as it is: the item's bytes stay
            changed = changed || lines;
        }
        if (changed) {
            const TItemLayout& item = layout.Items[static_cast<std::size_t>(i)];
            edits.push_back({item.Begin, item.End, RebuildItem(text, item, changes, defaultEnd)});
        }
    }

    std::string out;
    std::size_t pos = 0;
    for (const TEdit& edit : edits) {
        out.append(text.substr(pos, edit.Begin - pos)).append(edit.Bytes);
        pos = edit.End;
    }
    out.append(text.substr(pos));
    CheckReadsBack(out, file, newHeader, newTexts);
    result.LanguageBytes = out + std::string(tail);
    return result;
}
