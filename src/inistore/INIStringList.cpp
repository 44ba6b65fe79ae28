// The base list and the reading operations of TINIStringList.
#include "inistore/INIStringList.h"

#include "common/Text.h"
#include "inistore/EntryReader.h"
#include "inistore/ValueConversion.h"

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace inistore;

namespace {

// Calls Copy(line) for every line that ExtractSection gives, in order. Only the sections of
// that name are visited: the header index leads from one header to the next.
template <class Copy>
void ForEachSectionLine(const std::vector<std::string>& Lines, const std::vector<int>& Headers,
                        const std::string& Section, bool ToEnd, Copy&& copy) {
    const std::string target = SectionTarget(Section);
    const int count = static_cast<int>(Lines.size());
    bool first = true;
    for (std::size_t h = 0; h < Headers.size(); ++h) {
        const int header = Headers[h];
        if (!HeaderMatches(Lines[header], target))
            continue;
        if (!first)
            copy(Lines[header]);
        first = false;
        const int end = ToEnd || h + 1 == Headers.size() ? count : Headers[h + 1];
        for (int i = header + 1; i < end; ++i)
            copy(Lines[i]);
        if (ToEnd)
            return;
    }
}

// ReadEntry over any lines: the first item whose key is Key, converted.
template <class Lines>
TVariant ReadEntryIn(const Lines& Source, int& Cursor, int& EntryStart, const std::string& Key,
                     const TVariant& Default) {
    Cursor = 0;
    TItemView item;
    while (NextItem(Source, Cursor, EntryStart, item)) {
        if (item.Key != Key)
            continue;
        if (item.IsHeader || Cursor == EntryStart + 1) // nothing to join
            return ConvertValue(item.Value, Default);
        return ConvertValue(JoinedValue(Source, EntryStart, Cursor, item), Default);
    }
    return Default;
}

} // namespace

std::string inistore::SectionTarget(const std::string& Section) {
    return "[" + UpperAscii(Section) + "]";
}

int TINIStringList::Add(const std::string& Line) {
    const int index = Count();
    Splice(index, index, {Line});
    return index;
}

void TINIStringList::Insert(int Index, const std::string& Line) {
    Splice(Index, Index, {Line});
}

void TINIStringList::Delete(int Index) {
    Splice(Index, Index + 1, {});
}

void TINIStringList::Clear() {
    FLines.clear();
    FHeaders.Clear();
}

void TINIStringList::Splice(int First, int Last, std::vector<std::string> Lines) {
    const int added = static_cast<int>(Lines.size());
    const int common = std::min(added, Last - First);
    std::move(Lines.begin(), Lines.begin() + common, FLines.begin() + First);
    if (added > common)
        FLines.insert(FLines.begin() + Last, std::make_move_iterator(Lines.begin() + common),
                      std::make_move_iterator(Lines.end()));
    else
        FLines.erase(FLines.begin() + First + added, FLines.begin() + Last);
    FHeaders.Replaced(FLines, First, Last, added);
}

void TINIStringList::SetText(const std::string& Text) {
    // As SplitLines does, with the room for every line taken at once, so that a large file
    // loads quickly.
    const std::string_view text(Text.c_str(), std::strlen(Text.c_str())); // a NUL ends the text
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    std::size_t breaks = 0;
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p)
        ++breaks;
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\r', end - p))); ++p)
        ++breaks;
    std::vector<std::string> lines;
    lines.reserve(breaks + 1);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t stop = FindLineEnd(text, start);
        lines.emplace_back(text.substr(start, stop - start));
        if (stop == text.size())
            break;
        start = NextLineStart(text, stop);
    }
    FLines = std::move(lines);
    FHeaders.Build(FLines);
}

std::string TINIStringList::Text() const {
    std::size_t size = 0;
    for (const auto& line : FLines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& line : FLines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

bool TINIStringList::NextEntry(std::string& Key, std::string& Value) {
    const TOwnLines lines{FLines};
    TItemView item;
    if (!NextItem(lines, FCursor, FEntryStart, item)) {
        Key.clear();
        Value.clear();
        return false;
    }
    Key.assign(item.Key);
    Value = JoinedValue(lines, FEntryStart, FCursor, item);
    return true;
}

bool TINIStringList::FirstEntry(std::string& Key, std::string& Value) {
    FCursor = 0;
    return NextEntry(Key, Value);
}

bool TINIStringList::FindSection(const std::string& Section) {
    const std::string target = SectionTarget(Section);
    for (const int header : FHeaders.Positions())
        if (HeaderMatches(FLines[header], target)) {
            FCursor = FEntryStart = header + 1;
            return true;
        }
    FCursor = Count();
    return false;
}

bool TINIStringList::FirstSectionEntry(const std::string& Section, std::string& Key,
                                       std::string& Value) {
    const int entryStart = FEntryStart; // the search itself leaves FEntryStart alone
    if (!FindSection(Section))
        return false;
    FEntryStart = entryStart;
    return NextEntry(Key, Value);
}

std::unique_ptr<TINIStringList> TINIStringList::ExtractSection(const std::string& Section,
                                                               bool ToEnd) const {
    auto result = std::make_unique<TINIStringList>();
    ForEachSectionLine(FLines, FHeaders.Positions(), Section, ToEnd,
                       [&](const std::string& line) { result->FLines.push_back(line); });
    result->FHeaders.Build(result->FLines);
    return result;
}

TVariant TINIStringList::ReadEntry(const std::string& Key, const TVariant& Default) {
    return ReadEntryIn(TOwnLines{FLines}, FCursor, FEntryStart, Key, Default);
}

TVariant TINIStringList::ReadValue(const std::string& Section, const std::string& Key,
                                   const TVariant& Default) {
    TVariant result;
    if (Section.empty()) {
        // The conversions never throw (a value that does not convert gives the default), so
        // no failure of the read needs turning into the default here.
        result = ReadEntry(Key, Default);
    } else {
        // The reader walks the section's lines where they stand: the same lines, in the same
        // order, as a copy made by ExtractSection, without copying them. This list's cursor
        // stays.
        TLineRefs section;
        ForEachSectionLine(FLines, FHeaders.Positions(), Section, false,
                           [&](const std::string& line) { section.Lines.push_back(&line); });
        int cursor = 0;
        int entryStart = 0;
        result = ReadEntryIn(section, cursor, entryStart, Key, Default);
    }
    if (const auto* text = std::get_if<std::string>(&result);
        text != nullptr && StartsWith(*text, kUtf8Mark))
        return ConvertValue(*text, std::u16string());
    return result;
}
