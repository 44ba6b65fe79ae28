#pragma once
// PO files, the exchange format of translation tools: reading them into entries and writing
// entries back. Strings are kept as the file's bytes (UTF-8 when its header says so), with
// their escape sequences resolved.

#include "common/SetupError.h"

#include <string>
#include <string_view>
#include <vector>

// A failure tied to a line of a PO file (counted from 1): a file that is not well formed, or
// an entry that cannot be used.
class EPoError : public ESetupError {
  public:
    EPoError(int Line, const std::string& Reason)
        : ESetupError("line " + std::to_string(Line) + ": " + Reason), Line(Line), Reason(Reason) {}
    int Line;
    std::string Reason;
};

struct TPoEntry {
    std::vector<std::string> TranslatorComments; // "# " lines, without the "#" and one blank
    std::vector<std::string> ExtractedComments;  // "#." lines, likewise
    std::vector<std::string> Flags;              // the words of the "#," lines
    bool HasContext = false;
    std::string Context; // msgctxt
    std::string Id;      // msgid
    bool HasPlural = false;
    std::string IdPlural;             // msgid_plural
    std::vector<std::string> Strings; // msgstr, or msgstr[0], msgstr[1], ...
    int Line = 0;                     // where the entry's first keyword stands

    bool IsHeader() const { return !HasContext && Id.empty(); }
    bool IsFuzzy() const;
};

// The entries of a PO text, the header entry among them, in file order. Obsolete entries (#~)
// and previous strings (#|) are comments and not returned. A UTF-8 byte-order mark at the start
// is passed over; lines may end in LF or CR LF, and a CR elsewhere is an error. Throws EPoError
// naming the first line that breaks the format.
std::vector<TPoEntry> ReadPo(std::string_view Text);

// The PO text of the entries: comments, flags, then the keywords, each string cut after every
// "\n" it holds; entries separated by an empty line; lines end in LF.
std::string WritePo(const std::vector<TPoEntry>& Entries);

// One header field's value ("Content-Type") from a header entry's msgstr; empty when missing.
std::string PoHeaderField(const std::string& Header, const std::string& Name);
