#pragma once
// PO files, the exchange format of translation tools: reading them into entries and writing
// entries back. Strings are kept as the file's bytes (UTF-8 when its header says so), with
// their escape sequences resolved.

#include "common/SetupError.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A failure tied to a line of a PO file (counted from 1): a file that is not well formed, or
// an entry that cannot be used.
class EPoError : public ESetupError {
  public:
    EPoError(int Line, const std::string& Reason, int Column = 0)
        : ESetupError("line " + std::to_string(Line) +
                      (Column > 0 ? ", column " + std::to_string(Column) : std::string()) + ": " +
                      Reason),
          Line(Line), Column(Column), Reason(Reason) {}
    int Line;
    int Column; // counted from 1 in bytes; 0 where the fault is the whole line's or entry's
    std::string Reason;
};

// A place in a PO file; Line 0: none.
struct TPoPlace {
    int Line = 0;
    int Column = 0;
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
    int StringLine = 0;               // where its (first) msgstr stands

    bool IsHeader() const { return !HasContext && Id.empty(); }
    bool IsFuzzy() const;
};

// The entries of a PO text, the header entry among them, in file order. Obsolete entries (#~)
// and previous strings (#|) are comments and not returned. A UTF-8 byte-order mark at the start
// is passed over; lines may end in LF or CR LF, and a CR elsewhere is an error; a "#" comment
// may follow a string. Escape sequences are gettext's: \n \t \r \a \b \f \v \\ \" and octal and
// hexadecimal ones. Throws EPoError naming the first line that breaks the format.
std::vector<TPoEntry> ReadPo(std::string_view Text);
// The same, each entry handed to Sink as soon as it is read and kept nowhere else, so that a
// large file is not held twice. Returns the first byte that is no valid UTF-8 in a string or in
// an obsolete entry (where gettext reads UTF-8; comments may hold any bytes), Line 0 if none.
TPoPlace ReadPo(std::string_view Text, const std::function<void(TPoEntry&&)>& Sink);

// The PO text of the entries: comments, flags, then the keywords, each string cut after every
// "\n" it holds; entries separated by an empty line; lines end in LF.
std::string WritePo(const std::vector<TPoEntry>& Entries);

// Text from a PO file for a message, in double quotes: line breaks, tabs and other control
// characters, and bytes that are no UTF-8, as escape sequences (\n, \x01), so that a message is
// one line of text.
std::string PoQuoted(std::string_view Text);

// One header field's value ("Content-Type") from a header entry's msgstr, without the blanks
// around it; empty when missing.
std::string PoHeaderField(const std::string& Header, const std::string& Name);
// Text without the blanks (space, tab, form feed, vertical tab) at its ends, as PoHeaderField
// gives a value.
std::string_view TrimPoBlanks(std::string_view Text);
// Whether the header entry's msgstr has the field.
bool HasPoHeaderField(const std::string& Header, const std::string& Name);
