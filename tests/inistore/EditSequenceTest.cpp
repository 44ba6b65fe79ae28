// Long random sequences of edits on one list, checked step by step against a plain model that
// walks every line from the top: the list's header index must follow every change of its lines
// (headers written as values, entries whose key begins with "[", sections emptied and added),
// and the first match must still win.
#include "IniTestSupport.h"

#include "common/Text.h"

#include <random>

namespace {

using namespace std::string_literals;

// A line counts as a header only when its very first character is '[', so " [A]" with a leading
// space is not one, while "[C" and "[x=4" are.
bool IsHeaderLine(const std::string& Line) {
    return !Line.empty() && Line[0] == '[';
}
// A line beginning with '=' carries on the value of the entry above it; standing alone, after a
// header or a non-entry, Next passes over it.
bool IsContinuationLine(const std::string& Line) {
    return !Line.empty() && Line[0] == '=';
}

// The edits and section reads of the store written as walks from the top of a plain vector.
struct TModel {
    // Cursor is the index of the next line Next reads; EntryStart is the index of the first line
    // of the item Next last gave, or the line below a header FindSection found.
    std::vector<std::string> Lines;
    int Cursor = 0, EntryStart = 0;

    // The whole line is upper-cased and trimmed before comparing, so "[a] " matches section "A",
    // while "[C" matches no section because the closing bracket is missing.
    bool Matches(const std::string& Line, const std::string& Section) const {
        return IsHeaderLine(Line) && Trim(UpperAscii(Line)) == "[" + UpperAscii(Section) + "]";
    }

    // NextEntry: Key of the item (empty at the end); Cursor and EntryStart as the store keeps them.
    bool Next(std::string& Key) {
        Key.clear();
        // Skips blank lines and lines beginning with ';'; an empty result means the end of the
        // list was reached.
        auto nextLine = [&]() -> std::string {
            while (Cursor < static_cast<int>(Lines.size())) {
                const std::string& line = Lines[Cursor++];
                if (!line.empty() && line[0] != ';')
                    return line;
            }
            return {};
        };
        while (Cursor < static_cast<int>(Lines.size())) {
            const std::string line = nextLine();
            // Points at the line just read; when only comments remained, it is left on the last
            // line and the loop ends with false.
            EntryStart = Cursor - 1;
            if (line.empty())
                continue;
            if (line[0] == '[') {
                Key = line;
                return true;
            }
            const std::size_t equals = line.find('=');
            // Lines without '=' such as "other", and lines beginning with '=', are not entries and
            // are passed over.
            if (equals == std::string::npos || equals == 0)
                continue;
            // Only the key is trimmed: " a = 2" yields "a", and " [x=5" yields "[x", which
            // DeleteKey then treats like a header.
            Key = Trim(line.substr(0, equals));
            // Swallows the continuation lines, skipping comments and blanks between them; for
            // "a=1", ";c", "", "=2", "b=3" it stops with Cursor back on "b=3" after stepping over
            // the line that was not a continuation.
            while (Cursor < static_cast<int>(Lines.size())) {
                const std::string next = nextLine();
                if (next.empty())
                    break;
                if (!IsContinuationLine(next)) {
                    --Cursor;
                    break;
                }
            }
            return true;
        }
        return false;
    }

    // The first matching header from the top wins; on success Cursor and EntryStart both sit on
    // the line below it, on failure Cursor equals the line count and EntryStart keeps its value.
    bool FindSection(const std::string& Section) {
        for (Cursor = 0; Cursor < static_cast<int>(Lines.size());)
            if (Matches(Lines[Cursor++], Section)) {
                EntryStart = Cursor;
                return true;
            }
        return false;
    }

    bool DeleteKey(const std::string& Section, const std::string& Key) {
        std::string item;
        bool found = false;
        if (Section.empty()) {
            // With no section the walk starts at the top and the first item decides; if it is a
            // header, the loop below returns false at once, so only keys above the first header
            // count.
            Cursor = 0;
            found = Next(item);
        } else if (Key.empty()) {
            found = FindSection(Section);
        } else {
            // FindSection overwrites EntryStart; restoring it means that when the found header is
            // the last line and Next finds no item, EntryStart stays what it was before the call,
            // which the step-by-step comparison checks.
            const int entryStart = EntryStart;
            found = FindSection(Section);
            EntryStart = entryStart;
            found = found && Next(item);
        }
        if (!found)
            return false;
        if (Key.empty()) {
            // Removes the body from EntryStart down to the next header, comments and blank lines
            // included; with no section EntryStart is the first item, so comments above it stay.
            while (EntryStart < static_cast<int>(Lines.size()) && !IsHeaderLine(Lines[EntryStart]))
                Lines.erase(Lines.begin() + EntryStart);
            // A blank line is put back only when a header follows, keeping the sections apart; a
            // body at the end of the list leaves the header last.
            if (EntryStart < static_cast<int>(Lines.size()))
                Lines.insert(Lines.begin() + EntryStart, std::string());
            return true;
        }
        do {
            // A header, or an entry whose key begins with '[', ends the section, so such a key is
            // never deleted.
            if (!item.empty() && item[0] == '[')
                return false;
            if (item == Key) {
                // Walks back from the last consumed line so erasing does not shift the lines still
                // to check; comments and blanks among the continuation lines stay, and EntryStart
                // is left where the entry stood, for WriteValue.
                for (int i = Cursor - 1; i > EntryStart; --i)
                    if (IsContinuationLine(Lines[i]))
                        Lines.erase(Lines.begin() + i);
                Lines.erase(Lines.begin() + EntryStart);
                return true;
            }
        } while (Next(item));
        return false;
    }

    // Returns where a new entry goes: 0 for no section, the line below an existing header, or the
    // blank line after a newly appended header; an empty list gets "", "[S]", "" and the result 2.
    int AddSection(const std::string& Section) {
        Cursor = 0;
        if (!Section.empty() && !FindSection(Section)) {
            Lines.push_back("");
            Lines.push_back("[" + Section + "]");
            Lines.push_back("");
            Cursor = static_cast<int>(Lines.size()) - 1;
        }
        return Cursor;
    }

    void WriteValue(const std::string& Section, const std::string& Key, const std::string& Value) {
        // An existing key is replaced where it stood; otherwise the entry goes to AddSection's
        // position, which may append the section first. With an empty key DeleteKey has cleared
        // the body and EntryStart is the line below the header.
        const int position = DeleteKey(Section, Key) ? EntryStart : AddSection(Section);
        // Without a key the value lines are written as they are; with one, the first line gets
        // "Key=" and each further line "=", so it reads as a continuation.
        const std::string separator = Key.empty() ? "" : "=";
        std::vector<std::string> lines = SplitLines(Value);
        // An empty value still writes one line, such as "a=".
        if (lines.empty())
            lines.emplace_back();
        for (std::size_t i = 0; i < lines.size(); ++i)
            Lines.insert(Lines.begin() + position + static_cast<int>(i),
                         (i == 0 ? Key : "") + separator + lines[i]);
    }

    // Collects every matching section's body, with the header of each match after the first; ToEnd
    // instead copies everything after the first matching header to the end of the list.
    std::vector<std::string> Extract(const std::string& Section, bool ToEnd) const {
        std::vector<std::string> result;
        bool copying = false, inTarget = false, first = true;
        for (const std::string& line : Lines) {
            if (copying) {
                result.push_back(line);
            } else if (IsHeaderLine(line)) {
                inTarget = Matches(line, Section);
                if (inTarget) {
                    if (!first)
                        result.push_back(line);
                    first = false;
                    copying = ToEnd;
                }
            } else if (inTarget) {
                result.push_back(line);
            }
        }
        return result;
    }
};

TEST(EditSequence, MatchesAWalkFromTheTopAfterEveryStep) {
    // Headers with stray spaces or no closing bracket, keys padded with spaces or starting with
    // '[', orphan continuations, comments, blanks and lines without '=' reach each branch of Next.
    const std::vector<std::string> kLines = {
        "[A]",  "[a] ",  " [A]",  "[B]", "[C", "a=1",   " a = 2", "b=3",
        "[x=4", " [x=5", "=cont", ";c",  "",   "other", "=",      "c=6",
    };
    const std::vector<std::string> kSections = {"", "A", "b", "C", "New"};
    const std::vector<std::string> kKeys = {"", "a", "b", "c", "[x", "d"};
    const std::vector<std::string> kValues = {"v",          "",   "l1\nl2\r\nl3", "[A]",
                                              "[B]\r\nq=1", "=x", "\r\n",         "x\r\n[C]"};
    std::mt19937 random(20);
    auto pick = [&](const std::vector<std::string>& From) {
        return From[std::uniform_int_distribution<std::size_t>(0, From.size() - 1)(random)];
    };
    for (int round = 0; round < 200; ++round) {
        TModel model;
        const int size = std::uniform_int_distribution<int>(0, 24)(random);
        for (int i = 0; i < size; ++i)
            model.Lines.push_back(pick(kLines));
        TINIStringList list;
        for (const std::string& line : model.Lines)
            list.Add(line);
        for (int step = 0; step < 40; ++step) {
            const std::string section = pick(kSections), key = pick(kKeys);
            // Taken before the step, so Insert may use count itself and append at the end.
            const int count = static_cast<int>(model.Lines.size());
            std::string what;
            switch (std::uniform_int_distribution<int>(0, 6)(random)) {
            case 0:
            case 1: {
                const std::string value = pick(kValues);
                what = "WriteValue " + section + "/" + key + "/" + value;
                model.WriteValue(section, key, value);
                EXPECT_TRUE(list.WriteValue(section, key, value));
                break;
            }
            case 2:
                what = "DeleteKey " + section + "/" + key;
                EXPECT_EQ(list.DeleteKey(section, key), model.DeleteKey(section, key)) << what;
                break;
            case 3:
                what = "AddSection " + section;
                EXPECT_EQ(list.AddSection(section), model.AddSection(section)) << what;
                break;
            case 4: {
                const int at = std::uniform_int_distribution<int>(0, count)(random);
                const std::string line = pick(kLines);
                what = "Insert " + std::to_string(at) + " " + line;
                // Insert and Delete leave the model's Cursor and EntryStart as they were, so the
                // list must not move its own on these plain edits either.
                model.Lines.insert(model.Lines.begin() + at, line);
                list.Insert(at, line);
                break;
            }
            case 5:
                if (count > 0) {
                    const int at = std::uniform_int_distribution<int>(0, count - 1)(random);
                    what = "Delete " + std::to_string(at);
                    model.Lines.erase(model.Lines.begin() + at);
                    list.Delete(at);
                }
                break;
            case 6:
                what = "FindSection " + section;
                EXPECT_EQ(list.FindSection(section), model.FindSection(section)) << what;
                break;
            }
            // Set after the step so that a failed assertion below names the edit that caused it.
            SCOPED_TRACE("round " + std::to_string(round) + ", step " + std::to_string(step) +
                         ": " + what);
            ASSERT_EQ(LinesOf(list), model.Lines);
            ASSERT_EQ(list.FCursor, model.Cursor);
            ASSERT_EQ(list.FEntryStart, model.EntryStart);
            // Alternates between the section bodies alone and everything after the first matching
            // header.
            const bool toEnd = step % 2 == 0;
            ASSERT_EQ(LinesOf(*list.ExtractSection(section, toEnd)), model.Extract(section, toEnd));
        }
    }
}

} // namespace
