/*
 * Reads and writes gettext PO text. TPoReader walks the lines and keeps in TPart which keyword
 * came last, so each entry's keywords must follow in order. Comment lines collect into a pending
 * entry that the next msgctxt or msgid takes over, and each finished entry goes to a sink. Errors
 * throw EPoError with a line and, for escapes, a column. The writer escapes strings back and
 * splits texts at their LFs, and the header helpers scan "Name: value" lines.
 */
#include "po/PoFile.h"

#include "common/CodePageTables.h"
#include "common/Text.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {
bool IsBlank(char C) {
    return C == ' ' || C == '\t' || C == '\f' || C == '\v';
}

std::string_view TrimBlanks(std::string_view Text) {
    while (!Text.empty() && IsBlank(Text.front()))
        Text.remove_prefix(1);
    while (!Text.empty() && IsBlank(Text.back()))
        Text.remove_suffix(1);
    return Text;
}

int HexDigit(char C) {
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}

// Reads the quoted string that Rest begins with and appends its value to Out; Rest then holds
// what follows the closing quote. Rest lies within the line that begins at LineStart.
void ReadString(std::string_view& Rest, int Line, const char* LineStart, std::string& Out) {
    if (Rest.empty() || Rest[0] != '"')
        throw EPoError(Line, "a string in double quotes expected");
    // The column of Rest[At], counted from 1.
    const auto column = [&](std::size_t At) {
        // Columns count bytes from LineStart, so Rest must lie within that line; e.g. a byte at
        // LineStart + 4 is column 5.
        return static_cast<int>(Rest.data() + At - LineStart) + 1;
    };
    std::size_t i = 1;
    for (;;) {
        // Reaching Rest's end before a closing quote, even straight after a backslash, is an
        // error.
        if (i >= Rest.size())
            throw EPoError(Line, "the string has no closing quote");
        const char c = Rest[i++];
        if (c == '"')
            break;
        if (c != '\\') {
            Out += c;
            continue;
        }
        if (i >= Rest.size())
            throw EPoError(Line, "the string has no closing quote");
        const char e = Rest[i++];
        switch (e) {
        case 'n':
            Out += '\n';
            break;
        case 't':
            Out += '\t';
            break;
        case 'r':
            Out += '\r';
            break;
        case 'a':
            Out += '\a';
            break;
        case 'b':
            Out += '\b';
            break;
        case 'f':
            Out += '\f';
            break;
        case 'v':
            Out += '\v';
            break;
        case '\\':
        case '"':
            Out += e;
            break;
        case 'x': {
            int value = 0, digits = 0;
            // At most two hex digits are taken: "\x414" gives the byte 0x41 followed by '4'.
            while (i < Rest.size() && HexDigit(Rest[i]) >= 0 && digits < 2) {
                value = value * 16 + HexDigit(Rest[i++]);
                ++digits;
            }
            if (digits == 0)
                throw EPoError(Line, "\\x without a hexadecimal digit", column(i - 1));
            Out += static_cast<char>(value);
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                int value = e - '0', digits = 1;
                // Up to three octal digits are read. "\777" is 511, and the mask keeps its low
                // byte, 255.
                while (i < Rest.size() && Rest[i] >= '0' && Rest[i] <= '7' && digits < 3) {
                    value = value * 8 + (Rest[i++] - '0');
                    ++digits;
                }
                Out += static_cast<char>(value & 0xFF);
                break;
            }
            // gettext knows no other ("\\?" and "\\'" among them): msgfmt refuses them too.
            throw EPoError(Line, std::string("unknown escape sequence \\") + e, column(i - 1));
        }
    }
    Rest.remove_prefix(i);
    Rest = TrimBlanks(Rest);
    if (!Rest.empty() && Rest[0] != '#') // a comment may follow, as gettext reads it
        throw EPoError(Line, "text after the closing quote");
}

// Where the entry being read stands: each keyword may only follow certain others.
enum class TPart { None, Context, Id, Plural, Str };

class TPoReader {
  public:
    explicit TPoReader(std::string_view Text) : FText(Text) {
        if (StartsWith(FText, kUtf8Mark))
            FText.remove_prefix(kUtf8Mark.size());
    }

    // Hands each entry to Sink as soon as it is complete.
    void Read(const std::function<void(TPoEntry&&)>& Sink) {
        // Sink is kept by address and called from EndEntry, so it must outlive Read.
        FSink = &Sink;
        while (NextLine())
            ReadLine();
        Finish();
    }

    TPoPlace FirstBadUtf8;

  private:
    bool NextLine() {
        if (FPos >= FText.size())
            return false;
        // Lines are split at LF only. A CR right before the LF is dropped, so LF and CR LF files
        // read alike.
        std::size_t end = FText.find('\n', FPos);
        if (end == std::string_view::npos)
            end = FText.size();
        FLine = FText.substr(FPos, end - FPos);
        if (!FLine.empty() && FLine.back() == '\r')
            FLine.remove_suffix(1);
        FPos = end + 1;
        ++FLineNumber;
        // Lines ending in CR alone would read as one long comment line: nothing taken, no
        // error. gettext's tools read them as one line too.
        if (FLine.find('\r') != std::string_view::npos)
            throw EPoError(FLineNumber, "a CR that ends no line: lines of a PO file end in LF or "
                                        "CR LF (a CR in a text is written \\r)");
        return true;
    }

    // Notes the first byte of Line that is no valid UTF-8.
    void CheckUtf8(std::string_view Line) {
        std::size_t offset = 0;
        // Once a place is noted, no later line is checked. The column counts from the untrimmed
        // line, so leading blanks count too.
        if (FirstBadUtf8.Line == 0 && !IsValidUtf8(Line, offset))
            FirstBadUtf8 = {FLineNumber, static_cast<int>(Line.data() + offset - FLine.data()) + 1};
    }

    void ReadLine() {
        const std::string_view line = TrimBlanks(FLine);
        if (line.empty()) // an empty line
            return;
        if (line[0] == '#') { // a comment; "#~" and "#|" hold obsolete and previous strings
            // Of the comment lines, only "#~" ones are checked for UTF-8.
            if (line.size() > 1 && line[1] == '~')
                CheckUtf8(line);
            ReadComment(line);
            return;
        }
        CheckUtf8(line);
        if (line[0] == '"') { // a string that continues the last keyword's
            // FString is null at the start, after a comment and after an entry ends, so a
            // continuation there has nothing to extend.
            if (!FString)
                throw EPoError(FLineNumber, "a string without a keyword before it");
            std::string_view rest = line;
            ReadString(rest, FLineNumber, FLine.data(), *FString);
            return;
        }
        std::size_t end = 0;
        // The keyword ends at a blank or a quote, so msgid"x" reads like msgid "x".
        while (end < line.size() && !IsBlank(line[end]) && line[end] != '"')
            ++end;
        const std::string_view keyword = line.substr(0, end);
        std::string_view rest = TrimBlanks(line.substr(end));
        if (keyword == "msgctxt") {
            StartEntry();
            FEntry.HasContext = true;
            FPart = TPart::Context;
            FString = &FEntry.Context;
        } else if (keyword == "msgid") {
            // A msgid right after msgctxt belongs to the same entry. Any other msgid begins a new
            // entry, ending the one before.
            if (FPart != TPart::Context)
                StartEntry();
            FPart = TPart::Id;
            FString = &FEntry.Id;
        } else if (keyword == "msgid_plural") {
            if (FPart != TPart::Id)
                throw EPoError(FLineNumber, "msgid_plural without a msgid before it");
            FEntry.HasPlural = true;
            FPart = TPart::Plural;
            FString = &FEntry.IdPlural;
        } else if (keyword == "msgstr") {
            // A plain msgstr may follow only msgid; after msgid_plural the indexed form is
            // required.
            if (FPart != TPart::Id)
                throw EPoError(FLineNumber, FPart == TPart::Plural
                                                ? "msgstr after msgid_plural needs an index"
                                                : "msgstr without a msgid before it");
            FPart = TPart::Str;
            FEntry.StringLine = FLineNumber;
            FString = &FEntry.Strings.emplace_back();
        } else if (StartsWith(keyword, "msgstr[")) {
            // msgstr[0] must come right after msgid_plural, and each later index must equal the
            // count of strings so far. After msgstr[0] and msgstr[1], only msgstr[2] is accepted.
            // The keyword is compared as text, so "msgstr[01]" is refused.
            const bool first = FPart == TPart::Plural;
            if (!first && !(FPart == TPart::Str && FEntry.HasPlural))
                throw EPoError(FLineNumber, "msgstr[] without a msgid_plural before it");
            if (keyword != "msgstr[" + std::to_string(first ? 0 : FEntry.Strings.size()) + "]")
                throw EPoError(FLineNumber, "msgstr[] out of order: " + PoQuoted(keyword));
            if (first)
                FEntry.StringLine = FLineNumber;
            FPart = TPart::Str;
            // FString is repointed at each new string, so a reallocation of Strings leaves no
            // stale pointer in use.
            FString = &FEntry.Strings.emplace_back();
        } else {
            throw EPoError(FLineNumber, "unknown keyword " + PoQuoted(keyword));
        }
        // Each keyword needs its quoted string on the same line, and the value goes where FString
        // points.
        ReadString(rest, FLineNumber, FLine.data(), *FString);
    }

    void ReadComment(std::string_view Line) {
        FString = nullptr;                                // no string continues across a comment
        // Comments may stand only between entries. After msgid or msgid_plural the error names the
        // entry's first line, and after msgctxt it is a comment inside the entry. After a msgstr
        // the entry is complete and handed on, so the comment belongs to the next entry.
        if (FPart == TPart::Id || FPart == TPart::Plural) // named where that entry begins
            throw EPoError(FEntry.Line, "this entry has no msgstr before the comment on line " +
                                            std::to_string(FLineNumber));
        if (FPart != TPart::None && FPart != TPart::Str)
            throw EPoError(FLineNumber, "a comment inside an entry");
        if (FPart == TPart::Str)
            EndEntry();
        // A bare "#" reads as an empty translator comment. Otherwise the byte after "#" selects
        // the kind.
        const char kind = Line.size() > 1 ? Line[1] : ' ';
        std::string_view text = Line.substr(Line.size() > 1 ? 2 : 1);
        // One space after the mark is dropped, matching the one that WriteCommentLines writes.
        if (!text.empty() && text[0] == ' ')
            text.remove_prefix(1);
        if (kind == '.') {
            FComments.ExtractedComments.emplace_back(text);
        } else if (kind == ',') {
            std::size_t start = 0;
            // Pieces between commas are trimmed and empty ones dropped: "fuzzy,, c-format" gives
            // two flags. The loop runs while start <= size so the last piece is read, and it stops
            // once start passes the size.
            while (start <= text.size()) {
                std::size_t comma = text.find(',', start);
                if (comma == std::string_view::npos)
                    comma = text.size();
                const std::string_view flag = TrimBlanks(text.substr(start, comma - start));
                if (!flag.empty())
                    FComments.Flags.emplace_back(flag);
                start = comma + 1;
            }
        } else if (kind == ' ' || kind == '\t') {
            FComments.TranslatorComments.emplace_back(text);
        } // "#:" references, "#|" previous strings, "#~" obsolete entries: nothing to keep
    }

    // A keyword that begins an entry: the one before must be complete.
    void StartEntry() {
        // A complete entry is handed on first. An entry lacking a msgstr is an error named at its
        // own first line.
        if (FPart == TPart::Str)
            EndEntry();
        else if (FPart != TPart::None) // named where that entry begins
            throw EPoError(FEntry.Line, "this entry has no msgstr");
        // The pending comments become the new entry, so comments written before msgctxt or msgid
        // attach to the entry they precede.
        FEntry = std::move(FComments);
        FComments = TPoEntry();
        FEntry.Line = FLineNumber;
    }

    void EndEntry() {
        (*FSink)(std::move(FEntry));
        // Resetting FPart and FString makes the next keyword start a fresh entry and stops
        // continuation lines.
        FEntry = TPoEntry();
        FPart = TPart::None;
        FString = nullptr;
    }

    void Finish() {
        // At the end of the text a complete entry is handed on; comments after the last entry are
        // not.
        if (FPart == TPart::Str)
            EndEntry();
        else if (FPart != TPart::None)
            throw EPoError(FEntry.Line, "this entry has no msgstr");
    }

    std::string_view FText;
    std::size_t FPos = 0;
    std::string_view FLine;
    int FLineNumber = 0;
    const std::function<void(TPoEntry&&)>* FSink = nullptr;
    TPoEntry FComments; // the comments read for the next entry
    TPoEntry FEntry;    // the entry being read
    TPart FPart = TPart::None;
    std::string* FString = nullptr; // the string that a continuation line appends to
};

// Writes the escapes that ReadString reads: named ones for the usual control bytes, and
// three-digit octal for the other control bytes and DEL, e.g. byte 1 as "\001". Bytes from 0x80 up
// pass unchanged.
void WriteEscaped(std::string& Out, std::string_view Text) {
    for (const char c : Text) {
        switch (c) {
        case '"':
            Out += "\\\"";
            break;
        case '\\':
            Out += "\\\\";
            break;
        case '\n':
            Out += "\\n";
            break;
        case '\t':
            Out += "\\t";
            break;
        case '\r':
            Out += "\\r";
            break;
        case '\a':
            Out += "\\a";
            break;
        case '\b':
            Out += "\\b";
            break;
        case '\f':
            Out += "\\f";
            break;
        case '\v':
            Out += "\\v";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                char octal[8];
                std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
                Out += octal;
            } else {
                Out += c;
            }
        }
    }
}

// keyword "text", or keyword "" and a line per piece when the text holds a line break before
// its end.
void WriteKeyword(std::string& Out, const std::string& Keyword, std::string_view Text) {
    Out += Keyword + " ";
    const std::size_t firstBreak = Text.find('\n');
    // A text with no LF, or whose only LF is its last byte, stays on one line: "a\n" is written
    // msgid "a\n".
    if (firstBreak == std::string_view::npos || firstBreak + 1 == Text.size()) {
        Out += '"';
        WriteEscaped(Out, Text);
        Out += "\"\n";
        return;
    }
    // Otherwise an empty string comes first, then one line per piece, each ending after its LF:
    // "a\nb" gives "a\n" and "b".
    Out += "\"\"\n";
    std::size_t start = 0;
    while (start < Text.size()) {
        std::size_t end = Text.find('\n', start);
        end = end == std::string_view::npos ? Text.size() : end + 1;
        Out += '"';
        WriteEscaped(Out, Text.substr(start, end - start));
        Out += "\"\n";
        start = end;
    }
}

// Each LF in a comment starts a new mark line. An empty piece gets the mark alone, without a
// trailing space.
void WriteCommentLines(std::string& Out, const char* Mark, const std::vector<std::string>& Lines) {
    for (const std::string& text : Lines) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = text.find('\n', start);
            const std::string_view line = std::string_view(text).substr(
                start, end == std::string::npos ? std::string::npos : end - start);
            Out += Mark;
            if (!line.empty())
                Out += ' ';
            Out += line;
            Out += '\n';
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
}
} // namespace

bool TPoEntry::IsFuzzy() const {
    for (const std::string& flag : Flags)
        if (flag == "fuzzy")
            return true;
    return false;
}

std::vector<TPoEntry> ReadPo(std::string_view Text) {
    std::vector<TPoEntry> entries;
    // Entries are collected in file order; the first bad UTF-8 place is not returned.
    TPoReader(Text).Read([&](TPoEntry&& Entry) { entries.push_back(std::move(Entry)); });
    return entries;
}

TPoPlace ReadPo(std::string_view Text, const std::function<void(TPoEntry&&)>& Sink) {
    TPoReader reader(Text);
    reader.Read(Sink);
    // Entries reach Sink as they complete, so on an EPoError Sink has already received every entry
    // completed before the error.
    return reader.FirstBadUtf8;
}

// Quotes a text for error messages. Each valid UTF-8 character stands as it is, and other bytes
// and control bytes become escapes.
std::string PoQuoted(std::string_view Text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < Text.size();) {
        std::size_t bad = 0;
        const std::size_t end = std::min(Text.size(), i + 4);
        // The longest valid UTF-8 character at i, else the byte alone.
        std::size_t length = 0;
        // Lengths 1 to 4 are tried in turn, and the first prefix that validates is taken. For a
        // lead byte of 0xC0 and up, shorter prefixes are incomplete, so that is the character's
        // length. A byte below 0xC0 counts only alone, so a stray continuation byte gets no length
        // and is escaped.
        for (std::size_t n = 1; n <= end - i && length == 0; ++n)
            if (IsValidUtf8(Text.substr(i, n), bad) &&
                (n == 1 || static_cast<unsigned char>(Text[i]) >= 0xC0))
                length = n;
        const auto byte = static_cast<unsigned char>(Text[i]);
        // Invalid bytes and control bytes are escaped: LF, tab and CR by name, the others as two
        // hex digits, so byte 0xFF gives "\xFF".
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            const char* named = byte == '\n'   ? "\\n"
                                : byte == '\t' ? "\\t"
                                : byte == '\r' ? "\\r"
                                               : nullptr;
            if (named) {
                out += named;
            } else {
                std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
                out += escaped;
            }
            ++i;
            continue;
        }
        if (Text[i] == '"' || Text[i] == '\\')
            out += '\\';
        out.append(Text.substr(i, length));
        i += length;
    }
    return out + "\"";
}

std::string WritePo(const std::vector<TPoEntry>& Entries) {
    std::string out;
    // Entries are parted by an empty line. Each entry writes its translator comments, then its
    // extracted comments, then its flags on one "#," line, then its keywords.
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        const TPoEntry& entry = Entries[i];
        if (i > 0)
            out += '\n';
        WriteCommentLines(out, "#", entry.TranslatorComments);
        WriteCommentLines(out, "#.", entry.ExtractedComments);
        if (!entry.Flags.empty()) {
            out += "#, ";
            for (std::size_t f = 0; f < entry.Flags.size(); ++f)
                out += (f ? ", " : "") + entry.Flags[f];
            out += '\n';
        }
        if (entry.HasContext)
            WriteKeyword(out, "msgctxt", entry.Context);
        WriteKeyword(out, "msgid", entry.Id);
        if (entry.HasPlural) {
            WriteKeyword(out, "msgid_plural", entry.IdPlural);
            for (std::size_t s = 0; s < entry.Strings.size(); ++s)
                WriteKeyword(out, "msgstr[" + std::to_string(s) + "]", entry.Strings[s]);
        } else {
            // A non-plural entry with no strings gets an empty msgstr; if it has several, only the
            // first is written.
            WriteKeyword(out, "msgstr", entry.Strings.empty() ? "" : entry.Strings[0]);
        }
    }
    return out;
}

namespace {
// The field's value, or nothing.
std::optional<std::string> FindHeaderField(const std::string& Header, const std::string& Name) {
    // The first "Name: value" line whose name matches, ignoring ASCII case, wins. The name is not
    // trimmed, so "Language :" does not match "Language".
    std::size_t start = 0;
    while (start < Header.size()) {
        std::size_t end = Header.find('\n', start);
        if (end == std::string::npos)
            end = Header.size();
        const std::string_view line = std::string_view(Header).substr(start, end - start);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos &&
            EqualsLowerAscii(line.substr(0, colon), LowerAscii(Name)))
            return std::string(TrimBlanks(line.substr(colon + 1)));
        start = end + 1;
    }
    // Nothing, unlike an empty value, says the field is absent: "Language:" is present with an
    // empty value.
    return std::nullopt;
}
} // namespace

std::string PoHeaderField(const std::string& Header, const std::string& Name) {
    // An absent field and an empty one both give an empty string; HasPoHeaderField tells them
    // apart.
    return FindHeaderField(Header, Name).value_or(std::string());
}

std::string_view TrimPoBlanks(std::string_view Text) {
    return TrimBlanks(Text);
}

bool HasPoHeaderField(const std::string& Header, const std::string& Name) {
    return FindHeaderField(Header, Name).has_value();
}
