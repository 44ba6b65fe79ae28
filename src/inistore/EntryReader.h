#pragma once
// The entry reader, written once for any sequence of lines: NextEntry walks the list's own
// lines with it, ReadValue the lines of the sections it extracts. It gives views into the
// lines, so a walk copies nothing; only a value that is asked for is put together.

#include "common/Text.h"

#include <string>
#include <string_view>
#include <vector>

namespace inistore {

// The list's own lines.
struct TOwnLines {
    const std::vector<std::string>& Lines;
    int Size() const { return static_cast<int>(Lines.size()); }
    std::string_view At(int Index) const { return Lines[Index]; }
};

// Selected lines of a list, in order, without copies.
struct TLineRefs {
    std::vector<const std::string*> Lines;
    int Size() const { return static_cast<int>(Lines.size()); }
    std::string_view At(int Index) const { return *Lines[Index]; }
};

// One item: a section header (Key = the whole line) or an entry (Key = its trimmed key,
// Value = the bytes after its first "=" on its own line; continuation lines not joined yet).
struct TItemView {
    std::string_view Key;
    std::string_view Value;
    bool IsHeader = false;
};

inline bool IsContinuation(std::string_view Line) {
    return !Line.empty() && Line[0] == '=';
}
inline bool IsHeader(std::string_view Line) {
    return !Line.empty() && Line[0] == '[';
}

// True when Line, trimmed and with a-z in capitals, equals Target ("[" + NAME + "]", already
// in capitals).
inline bool HeaderMatches(std::string_view Line, std::string_view Target) {
    return EqualsUpperAscii(TrimView(Line), Target);
}

// The next line at Cursor or below that is neither empty nor a comment; empty at the end.
template <class Lines> std::string_view NextLine(const Lines& Source, int& Cursor) {
    while (Cursor < Source.Size()) {
        const std::string_view line = Source.At(Cursor++);
        if (!line.empty() && line[0] != ';')
            return line;
    }
    return {};
}

// Reads the next item from Cursor on. EntryStart becomes the item's own line; Cursor ends
// below the item's last continuation line.
template <class Lines>
bool NextItem(const Lines& Source, int& Cursor, int& EntryStart, TItemView& Item) {
    while (Cursor < Source.Size()) {
        const std::string_view line = NextLine(Source, Cursor);
        EntryStart = Cursor - 1;
        if (line.empty()) // the end was reached
            continue;
        if (line[0] == '[') { // a header, whatever follows the bracket
            Item = {line, {}, true};
            return true;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0) // no entry: pass over
            continue;
        Item = {TrimView(line.substr(0, equals)), line.substr(equals + 1), false};
        // Continuation lines, across empty lines and comments; the first other line is left
        // for the next call.
        while (Cursor < Source.Size()) {
            const std::string_view next = NextLine(Source, Cursor);
            if (next.empty())
                break;
            if (!IsContinuation(next)) {
                --Cursor;
                break;
            }
        }
        return true;
    }
    return false;
}

// The whole value of the item NextItem just read: its own value, then CR LF and the rest of
// each continuation line between its line and the cursor.
template <class Lines>
std::string JoinedValue(const Lines& Source, int EntryStart, int Cursor, const TItemView& Item) {
    std::string value(Item.Value);
    if (Item.IsHeader)
        return value;
    for (int i = EntryStart + 1; i < Cursor; ++i) {
        const std::string_view line = Source.At(i);
        if (IsContinuation(line)) {
            value += "\r\n";
            value.append(line.substr(1));
        }
    }
    return value;
}

// The target that HeaderMatches compares with: "[" + the name with a-z in capitals + "]".
std::string SectionTarget(const std::string& Section);

} // namespace inistore
