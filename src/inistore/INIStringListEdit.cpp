// The editing operations of TINIStringList: DeleteKey, AddSection, WriteValue.
#include "inistore/INIStringList.h"

#include "common/Text.h"
#include "inistore/EntryReader.h"

#include <algorithm>

using namespace inistore;

bool TINIStringList::DeleteKey(const std::string& Section, const std::string& Key) {
    const TOwnLines lines{FLines};
    TItemView item;
    bool found = false;
    if (Section.empty()) {
        FCursor = 0;
        found = NextItem(lines, FCursor, FEntryStart, item);
    } else if (Key.empty()) {
        found = FindSection(Section);
    } else {
        const int entryStart = FEntryStart;
        found = FindSection(Section);
        FEntryStart = entryStart;
        found = found && NextItem(lines, FCursor, FEntryStart, item);
    }
    if (!found)
        return false;

    if (Key.empty()) {
        // The section's body: every line up to the next header, comments and blanks included;
        // one empty line then keeps the emptied section apart from the next one.
        const auto body = FLines.begin() + FEntryStart;
        FLines.erase(body, std::find_if(body, FLines.end(),
                                        [](const std::string& line) { return IsHeader(line); }));
        if (FEntryStart < Count())
            FLines.insert(FLines.begin() + FEntryStart, std::string());
        return true;
    }

    do {
        if (StartsWith(item.Key, "[")) // the section ends here
            return false;
        if (item.Key == Key) {
            // The entry's line and every continuation line the reader joined to it; the
            // comments and empty lines between them stay. A continuation line left behind
            // would be joined to another entry by the next read.
            const auto entry = FLines.begin() + FEntryStart;
            const auto end = FLines.begin() + FCursor;
            FLines.erase(
                std::remove_if(entry + 1, end,
                               [](const std::string& line) { return IsContinuation(line); }),
                end);
            FLines.erase(entry);
            return true;
        }
    } while (NextItem(lines, FCursor, FEntryStart, item));
    return false;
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
    const int position = DeleteKey(Section, Key) ? FEntryStart : AddSection(Section);
    const std::string separator = Key.empty() ? "" : "=";
    std::vector<std::string> lines = SplitLines(VarToAnsi(Value));
    // A text of nothing but line breaks (or one that starts with a NUL) has no lines; it is
    // written as the empty value.
    if (lines.empty())
        lines.emplace_back();
    lines.front().insert(0, Key + separator);
    for (std::size_t i = 1; i < lines.size(); ++i)
        lines[i].insert(0, separator);
    FLines.insert(FLines.begin() + position, std::make_move_iterator(lines.begin()),
                  std::make_move_iterator(lines.end()));
    return true;
}
