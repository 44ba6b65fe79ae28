// The editing operations of TINIStringList: DeleteKey, AddSection, WriteValue.
#include "inistore/INIStringList.h"

#include "common/Text.h"
#include "inistore/EntryReader.h"

#include <algorithm>
#include <iterator>

using namespace inistore;

namespace {

// The first line from First on where the walk for the entry Key (not empty) stops: that
// entry's line, a header, or an entry whose key begins with "[" (the end of the section);
// Lines.size() when there is none. Most lines are ruled out by their first bytes, without a
// search for their "=".
int FirstStop(const std::vector<std::string>& Lines, int First, const std::string& Key) {
    for (int i = First; i < static_cast<int>(Lines.size()); ++i) {
        const std::string& line = Lines[i];
        if (line.empty() || line[0] == ';' || line[0] == '=') // never an entry's own line
            continue;
        if (line[0] == '[')
            return i;
        // An entry's key is its bytes before the "=", trimmed: it begins where the blanks end.
        std::size_t start = 0;
        while (start < line.size() && static_cast<unsigned char>(line[start]) <= 32)
            ++start;
        if (start < line.size() && line[start] != '[' && line.compare(start, Key.size(), Key) != 0)
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string_view key = TrimView(std::string_view(line).substr(0, equals));
        if (key == Key || StartsWith(key, "["))
            return i;
    }
    return static_cast<int>(Lines.size());
}

} // namespace

bool TINIStringList::FindEntry(const std::string& Section, const std::string& Key) {
    const TOwnLines lines{FLines};
    TItemView item;
    int start = 0;
    if (!Section.empty()) {
        const int entryStart = FEntryStart;
        if (!FindSection(Section))
            return false;
        FEntryStart = entryStart;
        start = FCursor;
    }
    // Where the walk stops, the item is read as the walk reads it, so that the cursor fields
    // end up as the walk leaves them. Without a stop, the walk itself sets them.
    const int stop = FirstStop(FLines, start, Key);
    if (stop < Count()) {
        FCursor = stop;
        NextItem(lines, FCursor, FEntryStart, item);
        return !StartsWith(item.Key, "[") && item.Key == Key; // a key "[x" ends the section too
    }
    FCursor = start;
    while (NextItem(lines, FCursor, FEntryStart, item)) {
        if (StartsWith(item.Key, "[")) // the section ends here
            return false;
        if (item.Key == Key)
            return true;
    }
    return false;
}

std::vector<std::string> TINIStringList::KeptAmongEntry(int First, int Last) const {
    // A continuation line left behind would be joined to another entry by the next read.
    std::vector<std::string> kept;
    for (int i = First + 1; i < Last; ++i)
        if (!IsContinuation(FLines[i]))
            kept.push_back(FLines[i]);
    return kept;
}

bool TINIStringList::DeleteKey(const std::string& Section, const std::string& Key) {
    if (!Key.empty()) {
        // The entry's line and every continuation line the reader joined to it; the comments
        // and empty lines between them stay.
        if (!FindEntry(Section, Key))
            return false;
        Splice(FEntryStart, FCursor, KeptAmongEntry(FEntryStart, FCursor));
        return true;
    }

    bool found = false;
    if (Section.empty()) {
        const TOwnLines lines{FLines};
        TItemView item;
        FCursor = 0;
        found = NextItem(lines, FCursor, FEntryStart, item);
    } else {
        found = FindSection(Section);
    }
    if (!found)
        return false;
    // The section's body: every line up to the next header, comments and blanks included;
    // one empty line then keeps the emptied section apart from the next one.
    const auto& headers = FHeaders.Positions();
    const auto next = std::lower_bound(headers.begin(), headers.end(), FEntryStart);
    if (next == headers.end())
        Splice(FEntryStart, Count(), {});
    else
        Splice(FEntryStart, *next, {std::string()});
    return true;
}

int TINIStringList::AddSection(const std::string& Section) {
    FCursor = 0;
    if (!Section.empty() && !FindSection(Section)) {
        Add(std::string());
        Add("[" + Section + "]");
        FCursor = Add(std::string());
    }
    return FCursor;
}

bool TINIStringList::WriteValue(const std::string& Section, const std::string& Key,
                                const TVariant& Value) {
    const std::string separator = Key.empty() ? "" : "=";
    std::vector<std::string> lines = SplitLines(VarToAnsi(Value));
    // A text of nothing but line breaks (or one that starts with a NUL) has no lines; it is
    // written as the empty value.
    if (lines.empty())
        lines.emplace_back();
    lines.front().insert(0, Key + separator);
    for (std::size_t i = 1; i < lines.size(); ++i)
        lines[i].insert(0, separator);

    if (!Key.empty() && FindEntry(Section, Key)) {
        // The new lines take the old entry's place, followed by the comments and empty lines
        // that stood among its lines: a one-line entry is replaced without moving any other.
        std::vector<std::string> kept = KeptAmongEntry(FEntryStart, FCursor);
        lines.insert(lines.end(), std::make_move_iterator(kept.begin()),
                     std::make_move_iterator(kept.end()));
        Splice(FEntryStart, FCursor, std::move(lines));
        return true;
    }
    const int position = Key.empty() && DeleteKey(Section, Key) ? FEntryStart : AddSection(Section);
    Splice(position, position, std::move(lines));
    return true;
}
