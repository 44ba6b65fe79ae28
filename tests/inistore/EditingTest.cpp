/*
 * Table-driven checks of the editing calls of TINIStringList: each case builds a list from text,
 * makes one write or delete and compares the whole Text() afterwards, so any change outside the
 * edited entry shows up. WriteValue cases cover continuation lines, line breaks inside values,
 * typed values and where a new key or section goes. DeleteKey cases also check where FEntryStart
 * is left, and AddSection and the plain Add, Insert, Delete and SetText calls follow.
 */
#include "IniTestSupport.h"

namespace {

using namespace std::string_literals;

struct WriteCase {
    const char* what;
    std::string before;
    std::string section, key;
    TVariant value;
    std::string after;
};

// A new key goes directly below the header, before existing keys; only the first section of a name
// is searched even when a later one holds the key; "\0rest" is cut at the NUL; true is written as
// "True" and the UTF-16 é as the single byte 0xE9; a missing section is appended between blank
// lines.
TEST(WriteValue, ChangesOnlyTheLinesOfTheEntry) {
    const WriteCase cases[] = {
        {"existing key, single line", "; top\r\n[S]\r\na=1\r\n\r\n; c\r\nb=2\r\n", "S", "a", "9"s,
         "; top\r\n[S]\r\na=9\r\n\r\n; c\r\nb=2\r\n"},
        {"continuation lines replaced", "[S]\r\na=1\r\n=2\r\nb=3\r\n", "s", "a", "x\ny\r\nz"s,
         "[S]\r\na=x\r\n=y\r\n=z\r\nb=3\r\n"},
        {"continuation lines across comments", "[S]\r\na=1\r\n;c\r\n\r\n=2\r\nb=3\r\n", "S", "a",
         "v"s, "[S]\r\na=v\r\n;c\r\n\r\nb=3\r\n"},
        {"final line break", "[S]\r\na=1\r\n", "S", "a", "v\r\n"s, "[S]\r\na=v\r\n"},
        {"one line break", "[S]\r\na=1\r\n", "S", "a", "\r\n"s, "[S]\r\na=\r\n"},
        {"two line breaks", "[S]\r\n", "S", "a", "\r\n\r\n"s, "[S]\r\na=\r\n=\r\n"},
        {"a NUL ends the text", "[S]\r\n", "S", "a", "\0rest"s, "[S]\r\na=\r\n"},
        {"empty value", "[S]\r\n", "S", "a", ""s, "[S]\r\na=\r\n"},
        {"new key goes below the header", "[S] \r\nb=2\r\n", "S", "a", "1"s,
         "[S] \r\na=1\r\nb=2\r\n"},
        {"missing section", "k=v", "New Sec", "a", "1"s, "k=v\r\n\r\n[New Sec]\r\na=1\r\n\r\n"},
        {"missing section, empty text", "", "S", "a", "1"s, "\r\n[S]\r\na=1\r\n\r\n"},
        {"key only in the next section", "[A]\r\n[B]\r\na=1\r\n", "A", "a", "2"s,
         "[A]\r\na=2\r\n[B]\r\na=1\r\n"},
        {"key twice: the first one", "[S]\r\na=1\r\na=2\r\n", "S", "a", "3"s,
         "[S]\r\na=3\r\na=2\r\n"},
        {"key only in a later section of the name", "[S]\r\nx=1\r\n[s]\r\na=1\r\n", "S", "a", "2"s,
         "[S]\r\na=2\r\nx=1\r\n[s]\r\na=1\r\n"},
        {"no section, key above the first header", "; c\r\na=1\r\n[S]\r\na=2\r\n", "", "a", "3"s,
         "; c\r\na=3\r\n[S]\r\na=2\r\n"},
        {"no section, new key", "; c\r\n[S]\r\na=2\r\n", "", "a", "3"s,
         "a=3\r\n; c\r\n[S]\r\na=2\r\n"},
        {"empty key replaces the body", "[A]\r\nx=1\r\n;c\r\n\r\n[B]\r\ny=2\r\n", "A", "",
         "l1\nl2"s, "[A]\r\nl1\r\nl2\r\n\r\n[B]\r\ny=2\r\n"},
        {"number", "[S]\r\n", "S", "n", std::int32_t{-12}, "[S]\r\nn=-12\r\n"},
        {"boolean", "[S]\r\n", "S", "b", true, "[S]\r\nb=True\r\n"},
        {"wide text", "[S]\r\n", "S", "w", u"\u00e9"s, "[S]\r\nw=\xE9\r\n"},
    };
    for (const auto& c : cases) {
        TINIStringList list = ListOf(c.before);
        // WriteValue reports success in every case, whether it replaced, inserted or appended.
        EXPECT_TRUE(list.WriteValue(c.section, c.key, c.value)) << c.what;
        EXPECT_EQ(list.Text(), c.after) << c.what;
    }
}

// Line breaks of any kind, CR, LF or CRLF, become continuation lines and reading joins them with
// CRLF; the old "=old2" line goes with the entry it belonged to.
TEST(WriteValue, ReadsBackWithCrLfBetweenTheLines) {
    TINIStringList list = ListOf("[Preferences]\r\nLanguage=old\r\n=old2\r\n");
    list.WriteValue("Preferences", "Language", "one\ntwo\rthree"s);
    EXPECT_EQ(list.ReadValue("Preferences", "Language", ""s), TVariant("one\r\ntwo\r\nthree"s));
}

struct DeleteCase {
    const char* what;
    std::string before;
    std::string section, key;
    bool found;
    std::string after;
    int entryStart; // checked when found
};

// An entry " [x=1" ends section S like a header, so the "a=1" below it is not found; deleting a
// body keeps the header and adds a blank line before a following header; with neither section nor
// key, everything from the first item to the first header goes, while the comment above it stays.
TEST(DeleteKey, RemovesOneEntryOrASectionBody) {
    const DeleteCase cases[] = {
        {"first of two", "[S]\r\na=1\r\nb=2\r\na=3\r\n", "S", "a", true, "[S]\r\nb=2\r\na=3\r\n",
         1},
        {"with its continuation lines", "[S]\r\nb=2\r\n;c\r\na=1\r\n=2\r\n;c2\r\n\r\n=3\r\nx\r\n",
         "S", "a", true, "[S]\r\nb=2\r\n;c\r\n;c2\r\n\r\nx\r\n", 3},
        {"missing key", "[S]\r\na=1\r\n", "S", "b", false, "[S]\r\na=1\r\n", 0},
        {"missing section", "[S]\r\na=1\r\n", "T", "a", false, "[S]\r\na=1\r\n", 0},
        {"key in the next section", "[S]\r\n[T]\r\na=1\r\n", "S", "a", false,
         "[S]\r\n[T]\r\na=1\r\n", 0},
        {"an entry whose key begins with [ ends the section", "[S]\r\n [x=1\r\na=1\r\n", "S", "a",
         false, "[S]\r\n [x=1\r\na=1\r\n", 0},
        {"no section", "a=1\r\n[S]\r\na=2\r\n", "", "a", true, "[S]\r\na=2\r\n", 0},
        {"no section, key only below a header", "[S]\r\na=2\r\n", "", "a", false, "[S]\r\na=2\r\n",
         0},
        {"body before another section", "[A]\r\nx=1\r\n; c\r\n\r\nother\r\n[B]\r\ny=2\r\n", "A", "",
         true, "[A]\r\n\r\n[B]\r\ny=2\r\n", 1},
        {"body of the last section", "[A]\r\nx=1\r\n\r\n", "a", "", true, "[A]\r\n", 1},
        {"empty body before another header", "[A]\r\n[B]\r\n", "A", "", true, "[A]\r\n\r\n[B]\r\n",
         1},
        {"body of a missing section", "[A]\r\nx=1\r\n", "B", "", false, "[A]\r\nx=1\r\n", 0},
        {"no section, no key", ";c\r\nx=1\r\ny=2\r\n[A]\r\nz=3\r\n", "", "", true,
         ";c\r\n\r\n[A]\r\nz=3\r\n", 1},
    };
    for (const auto& c : cases) {
        TINIStringList list = ListOf(c.before);
        EXPECT_EQ(list.DeleteKey(c.section, c.key), c.found) << c.what;
        EXPECT_EQ(list.Text(), c.after) << c.what;
        if (c.found) {
            EXPECT_EQ(list.FEntryStart, c.entryStart) << c.what;
        }
    }
}

TEST(AddSection, GivesWhereANewEntryBelongs) {
    TINIStringList list = ListOf("k=v\r\n[A]\r\nx=1\r\n");
    EXPECT_EQ(list.AddSection("a"), 2);
    // No section gives 0 and, like the lookup above, changes no text.
    EXPECT_EQ(list.AddSection(""), 0);
    EXPECT_EQ(list.Text(), "k=v\r\n[A]\r\nx=1\r\n");
    EXPECT_EQ(list.AddSection("New"), 5);
    EXPECT_EQ(list.Text(), "k=v\r\n[A]\r\nx=1\r\n\r\n[New]\r\n\r\n");
    EXPECT_EQ(list.AddSection("NEW"), 5);
}

// Add returns the new line's index, Insert at the line count appends, and Text ends every line,
// the last included, with CRLF.
TEST(BaseList, AddInsertDeleteAndText) {
    TINIStringList list;
    EXPECT_EQ(list.Text(), "");
    EXPECT_EQ(list.Add("b"), 0);
    EXPECT_EQ(list.Add("d"), 1);
    list.Insert(0, "a");
    list.Insert(2, "c");
    list.Insert(4, "e");
    list.Delete(3);
    EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\ne\r\n");
    // CR and LF each end a line, "\n\n" leaves an empty line between, and the NUL ends the text so
    // "tail" is dropped.
    list.SetText("x\ry\n\nz\0tail"s);
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"x", "y", "", "z"}));
}

} // namespace
