/*
 * Checks how TINIStringList reads its lines as key and value items, finds sections and looks up
 * values. AllItems drains the FirstEntry and NextEntry walk into pairs. The other tests put a
 * marker into FCursor or FEntryStart before a call, then check which searches move these fields
 * and which leave them as set.
 */
#include "IniTestSupport.h"

#include <utility>

namespace {

using namespace std::string_literals;
using Items = std::vector<std::pair<std::string, std::string>>;

Items AllItems(TINIStringList& List) {
    Items items;
    std::string key, value;
    for (bool more = List.FirstEntry(key, value); more; more = List.NextEntry(key, value))
        items.emplace_back(key, value);
    return items;
}

TEST(NextEntry, RecognisesEachKindOfLine) {
    struct Case {
        std::string text;
        Items items;
    };
    // Keys lose the blanks around them, but values keep theirs. A line starting with '[' is an
    // item with an empty value even without ']'. An '=' line adds CRLF and its rest to the value
    // of the key item above it, across comments and blank lines. It is dropped when a header, or
    // no item at all, comes before it.
    const Case cases[] = {
        {"", {}},
        {"a = 1 ", {{"a", " 1 "}}},
        {"a=b=c", {{"a", "b=c"}}},
        {"[Sec]  \r\nk=v", {{"[Sec]  ", ""}, {"k", "v"}}},
        {"[no close", {{"[no close", ""}}},
        {";c=1\r\n\r\n=x\r\nno equals\r\n   ", {}},
        {" [x]=1\r\n ;c=2", {{"[x]", "1"}, {";c", "2"}}}, // a blank in front: no header/comment
        {"  =v", {{"", "v"}}},                            // blanks before "=": empty key
        {"a=1\r\n;c\r\n\r\n=2\r\n=3", {{"a", "1\r\n2\r\n3"}}},
        {"a=1\r\n=", {{"a", "1\r\n"}}},
        {"a=1\r\nother\r\n=2", {{"a", "1"}}}, // an other line ends the continuation
        {"a=1\r\n[S]\r\n=2\r\nk=v", {{"a", "1"}, {"[S]", ""}, {"k", "v"}}},
        {"\xEF\xBB\xBF[S]\r\nk=v", {{"k", "v"}}}, // the mark keeps the header from being one
    };
    for (const auto& c : cases) {
        TINIStringList list = ListOf(c.text);
        EXPECT_EQ(AllItems(list), c.items) << c.text;
    }
}

TEST(NextEntry, TracksCursorAndEntryStart) {
    // The lines are 0 '; c', 1 blank, 2 'a=1', 3 '=2', 4 ';x', 5 'b=3' and 6 ';tail'. So the first
    // item starts at 2 and the cursor stops at the next item, 5; after the last item the cursor
    // rests at the count, 7.
    TINIStringList list = ListOf("; c\r\n\r\na=1\r\n=2\r\n;x\r\nb=3\r\n;tail");
    std::string key = "junk", value = "junk";
    ASSERT_TRUE(list.FirstEntry(key, value));
    EXPECT_EQ(list.FEntryStart, 2);
    EXPECT_EQ(list.FCursor, 5); // the comment after "=2" is read past, "b=3" is left for later
    ASSERT_TRUE(list.NextEntry(key, value));
    EXPECT_EQ(std::make_pair(key, value), std::make_pair("b"s, "3"s));
    EXPECT_EQ(list.FEntryStart, 5);
    EXPECT_FALSE(list.NextEntry(key, value));
    EXPECT_EQ(std::make_pair(key, value), std::make_pair(""s, ""s));
    EXPECT_EQ(list.FCursor, 7);

    TINIStringList empty;
    key = value = "junk";
    // An empty list also clears both outputs, unlike FirstSectionEntry with an unknown section,
    // which leaves them as they were.
    EXPECT_FALSE(empty.FirstEntry(key, value));
    EXPECT_EQ(std::make_pair(key, value), std::make_pair(""s, ""s));
}

TEST(FindSection, MatchesTrimmedHeaderIgnoringAsciiCase) {
    struct Case {
        std::string text;
        std::string section;
        int entryStart; // -1: not found
    };
    const Case cases[] = {
        {"x=1\r\n[Sec]  \t\r\nk=v", "sec", 2},
        {"[SEC]", "sec", 1},
        {"[sec]", "SEC", 1},
        {"[ Sec ]", "Sec", -1},        // inner blanks count
        {" [Sec]", "Sec", -1},         // an indented header is no header
        {"[S\xE4]", "S\xC4", -1},      // only a-z change case
        {"[A]\r\n[B]\r\n[b]", "b", 2}, // the first header of the name
        {"", "A", -1},
    };
    for (const auto& c : cases) {
        TINIStringList list = ListOf(c.text);
        // A failed search leaves this marker in FEntryStart while it still moves FCursor to the
        // end of the list.
        list.FEntryStart = 99;
        EXPECT_EQ(list.FindSection(c.section), c.entryStart >= 0) << c.text;
        if (c.entryStart >= 0) {
            EXPECT_EQ(list.FEntryStart, c.entryStart) << c.text;
            EXPECT_EQ(list.FCursor, c.entryStart) << c.text;
        } else {
            EXPECT_EQ(list.FEntryStart, 99) << c.text;
            EXPECT_EQ(list.FCursor, list.Count()) << c.text;
        }
    }
}

TEST(FirstSectionEntry, ReadsTheFirstItemBelowTheHeader) {
    // The '=orphan' line right below the header has no item to continue and is passed over, while
    // '=w' continues 'k'.
    TINIStringList list = ListOf("[A]\r\n=orphan\r\n;c\r\nk=v\r\n=w\r\n[B]");
    std::string key, value;
    ASSERT_TRUE(list.FirstSectionEntry("a", key, value));
    EXPECT_EQ(std::make_pair(key, value), std::make_pair("k"s, "v\r\nw"s));
    EXPECT_FALSE(list.FirstSectionEntry("B", key, value)); // nothing below the header
    EXPECT_EQ(std::make_pair(key, value), std::make_pair(""s, ""s));
    key = value = "kept";
    EXPECT_FALSE(list.FirstSectionEntry("C", key, value));
    EXPECT_EQ(std::make_pair(key, value), std::make_pair("kept"s, "kept"s));
}

TEST(ExtractSection, CopiesEverySectionOfTheName) {
    const std::string text = "k=0\r\n[A]\r\na=1\r\n;c\r\n[B]\r\nb=2\r\n[a] \r\na2=3\r\n";
    struct Case {
        std::string section;
        bool toEnd;
        std::vector<std::string> lines;
    };
    // Without toEnd the copy holds the body of each section named A in any letter case, and the
    // header of every later match stays in as a line. With toEnd the copy runs from below the
    // first header to the end of the list. An unknown section still gives a list, and it is empty.
    const Case cases[] = {
        {"A", false, {"a=1", ";c", "[a] ", "a2=3"}},
        {"A", true, {"a=1", ";c", "[B]", "b=2", "[a] ", "a2=3"}},
        {"b", false, {"b=2"}},
        {"C", false, {}},
        {"C", true, {}},
    };
    for (const auto& c : cases) {
        TINIStringList list = ListOf(text);
        list.FCursor = 3;
        const auto section = list.ExtractSection(c.section, c.toEnd);
        EXPECT_EQ(LinesOf(*section), c.lines) << c.section << c.toEnd;
        EXPECT_EQ(list.FCursor, 3);
    }
}

TEST(ReadEntry, FindsTheFirstEntryAnywhereWithCase) {
    // Key matching is exact in case and takes the first match in the whole list, whatever its
    // section. So 'Key' finds section A's value and 'key' finds only the lower-case one in B.
    TINIStringList list = ListOf("Top=0\r\n[A]\r\nKey=1\r\n[B]\r\nKey=2\r\nkey=3\r\n");
    const TVariant none = "none"s;
    EXPECT_EQ(list.ReadEntry("Top", none), TVariant("0"s));
    EXPECT_EQ(list.ReadEntry("Key", none), TVariant("1"s));
    EXPECT_EQ(list.ReadEntry("key", none), TVariant("3"s));
    EXPECT_EQ(list.ReadEntry("KEY", none), none);
    EXPECT_EQ(list.ReadEntry("[B]", none), TVariant(""s)); // headers are items too
    // The default's kind decides the result's kind, so an integer default turns the text '1' into
    // a 32-bit number.
    EXPECT_EQ(list.ReadEntry("Key", std::int32_t{7}), TVariant(std::int32_t{1}));
}

TEST(ReadValue, SearchesEverySectionOfTheNameOnly) {
    const std::string text = "k=top\r\n[A]\r\nk=a1\r\n[B]\r\nonly=b\r\nm=b\r\n=more\r\n"
                             "[a]\r\nonly=a2\r\nbom=\xEF\xBB\xBF\xC3\xA9\r\n";
    struct Case {
        std::string section, key;
        TVariant expected;
    };
    // "only" stands in the second section named A; "k" of section B is outside it.
    // clang-format off
    const Case cases[] = {
        {"A", "k", "a1"s},
        {"A", "only", "a2"s},
        {"B", "m", "b\r\nmore"s},
        {"B", "k", "default"s},
        {"C", "k", "default"s},
        {"", "k", "top"s},
        {"", "only", "b"s},
        {"A", "bom", u"\u00e9"s},
    };
    // clang-format on
    for (const auto& c : cases) {
        TINIStringList list = ListOf(text);
        list.FCursor = 4;
        EXPECT_EQ(list.ReadValue(c.section, c.key, "default"s), c.expected)
            << c.section << "/" << c.key;
        // Only reads with a named section are checked for leaving FCursor at its set value.
        if (!c.section.empty()) {
            EXPECT_EQ(list.FCursor, 4);
        }
    }
}

TEST(ReadValue, DecodesADefaultThatCarriesTheMark) {
    TINIStringList list;
    EXPECT_EQ(list.ReadValue("S", "k", "\xEF\xBB\xBF\xE2\x82\xAC"s), TVariant(u"\u20ac"s));
    // A marked default cut off inside a multi-byte sequence decodes to an empty wide string, the
    // same rule ConvertValue keeps for malformed marked text.
    EXPECT_EQ(list.ReadValue("", "k", "\xEF\xBB\xBF\xE2\x82"s), TVariant(u""s));
}

} // namespace
