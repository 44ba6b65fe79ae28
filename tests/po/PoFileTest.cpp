// The PO reader and writer, and the code page tables that the PO round trip converts with.

#include "po/PoFile.h"
#include "common/CodePageTables.h"

#include <gtest/gtest.h>

namespace {
TEST(PoFileTest, ReadsEntriesWithTheirCommentsFlagsAndResolvedStrings) {
    // The input begins with a UTF-8 byte order mark and mixes CR LF with LF line ends. It holds a
    // header, a fully annotated entry with a continued msgid, an obsolete "#~" entry and a plural
    // entry.
    const std::string po = "\xEF\xBB\xBF# translator\r\n"
                           "msgid \"\"\r\n"
                           "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\r\n"
                           "\r\n"
                           "#. extracted\n"
                           "#. second\n"
                           "#: file.c:12\n"
                           "#, fuzzy, c-format\n"
                           "#| msgid \"old\"\n"
                           "msgctxt \"ctx\"\n"
                           "msgid \"\"\n"
                           "\"wrapped \"\n"
                           "  \"text\\n\"\n"
                           "msgstr \"a\\tb\\\\c\\\"d\\101\\x42\\a\\v\" # a comment\n"
                           "\n"
                           "#~ msgid \"gone\"\n"
                           "#~ msgstr \"weg\"\n"
                           "msgid \"one\"\n"
                           "msgid_plural \"many\"\n"
                           "msgstr[0] \"eins\"\n"
                           "msgstr[1] \"viele\"\n";
    const std::vector<TPoEntry> entries = ReadPo(po);
    // Only three entries come back: the obsolete "#~" entry between the second and the plural one
    // is not returned.
    ASSERT_EQ(entries.size(), 3u);

    EXPECT_TRUE(entries[0].IsHeader());
    EXPECT_EQ(entries[0].TranslatorComments, std::vector<std::string>{"translator"});
    EXPECT_EQ(entries[0].Strings,
              std::vector<std::string>{"Content-Type: text/plain; charset=UTF-8\n"});
    EXPECT_EQ(entries[0].Line, 2);
    // The field is asked for in lower case while the file writes "Content-Type", so the lookup
    // ignores case.
    EXPECT_EQ(PoHeaderField(entries[0].Strings[0], "content-type"), "text/plain; charset=UTF-8");

    const TPoEntry& text = entries[1];
    EXPECT_FALSE(text.IsHeader());
    EXPECT_EQ(text.ExtractedComments, (std::vector<std::string>{"extracted", "second"}));
    EXPECT_EQ(text.Flags, (std::vector<std::string>{"fuzzy", "c-format"}));
    EXPECT_TRUE(text.IsFuzzy());
    EXPECT_TRUE(text.HasContext);
    EXPECT_EQ(text.Context, "ctx");
    // Adjacent quoted strings are joined, and a continuation line may begin with blanks.
    EXPECT_EQ(text.Id, "wrapped text\n");
    // Octal \101 yields A and hex \x42 yields B, as in C; the "# a comment" after the closing
    // quote is ignored.
    EXPECT_EQ(text.Strings, std::vector<std::string>{"a\tb\\c\"dAB\a\v"});
    EXPECT_EQ(text.Line, 10);

    EXPECT_TRUE(entries[2].HasPlural);
    EXPECT_EQ(entries[2].IdPlural, "many");
    EXPECT_EQ(entries[2].Strings, (std::vector<std::string>{"eins", "viele"}));
    // The plural entry has no "#," line, so it has no flags and is not fuzzy.
    EXPECT_FALSE(entries[2].IsFuzzy());
}

TEST(PoFileTest, MalformedFilesNameTheLineThatBreaksTheFormat) {
    const struct {
        const char* Po;
        int Line;
        const char* Reason;
        // Column 0 means the message gives no column.
        int Column = 0;
    } cases[] = {
        {"msgid \"a\"\nmsgstr \"b", 2, "the string has no closing quote"},
        {"msgid \"a\"\nmsgstr \"b\\\"", 2, "the string has no closing quote"},
        {"\n\n\"orphan\"\n", 3, "a string without a keyword before it"},
        {"msgid \"a\"\nmsgstr \"b\" x\n", 2, "text after the closing quote"},
        {"msgid \"a\"\nmsgstr b\n", 2, "a string in double quotes expected"},
        // named where the entry without msgstr begins, not where the next one does
        {"msgid \"a\"\nmsgid \"b\"\nmsgstr \"\"\n", 1, "this entry has no msgstr"},
        {"msgid \"a\"\nmsgstr \"\"\n\nmsgctxt \"c\"\nmsgid \"b\"\n\n# next\nmsgid \"d\"\nmsgstr "
         "\"\"\n",
         4, "this entry has no msgstr before the comment on line 7"},
        {"msgstr \"b\"\n", 1, "msgstr without a msgid before it"},
        {"msgid \"a\"\nmsgstr \"\"\nmsgstr \"\"\n", 3, "msgstr without a msgid before it"},
        {"msgid \"a\"\nmsgstr \"\"\nmsgid \"b\"\n", 3, "this entry has no msgstr"},
        {"msgctxt \"c\"\n# note\nmsgid \"a\"\nmsgstr \"\"\n", 2, "a comment inside an entry"},
        {"msgid \"a\"\nmsgstr \"\\q\"\n", 2, "unknown escape sequence \\q", 10},
        {"msgid \"a\"\nmsgstr \"\\x\"\n", 2, "\\x without a hexadecimal digit", 10},
        // gettext refuses these two, which C knows
        {"msgid \"a\"\nmsgstr \"b\\?\"\n", 2, "unknown escape sequence \\?", 11},
        {"msgid \"a\"\n  \"\\'\"\nmsgstr \"\"\n", 2, "unknown escape sequence \\'", 5},
        {"msgid \"a\"\nmsgstr \"\"\nmsgtxt \"c\"\n", 3, "unknown keyword \"msgtxt\""},
        {"msgid \"a\"\nmsgstr[0] \"\"\n", 2, "msgstr[] without a msgid_plural before it"},
        {"msgid \"a\"\nmsgid_plural \"b\"\nmsgstr \"\"\n", 3,
         "msgstr after msgid_plural needs an index"},
        {"msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[1] \"\"\n", 3,
         "msgstr[] out of order: \"msgstr[1]\""},
        // what the file holds is quoted with its control characters escaped: one line
        {"ms\x01g\xFF \"a\"\n", 1, "unknown keyword \"ms\\x01g\\xFF\""},
        {"msgid_plural \"b\"\n", 1, "msgid_plural without a msgid before it"},
        {"# exported\rmsgctxt \"c\"\rmsgid \"a\"\rmsgstr \"b\"\r", 1,
         "a CR that ends no line: lines of a PO file end in LF or CR LF (a CR in a text is "
         "written \\r)"},
        {"msgid \"a\"\r\nmsgstr \"b\r\"\r\n", 2,
         "a CR that ends no line: lines of a PO file end in LF or CR LF (a CR in a text is "
         "written \\r)"},
    };
    // ReadPo must throw EPoError for each case. A missing msgstr is reported at the line where
    // that entry began, not at the line that revealed it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Po);
        try {
            ReadPo(c.Po);
            ADD_FAILURE() << "no error";
        } catch (const EPoError& E) {
            EXPECT_EQ(E.Line, c.Line);
            // Columns count from 1 and point at the character after the backslash. In `msgstr
            // "\q"` the quote is column 8, the backslash 9 and q 10; in `  "\'"` the quote mark is
            // column 5.
            EXPECT_EQ(E.Column, c.Column);
            EXPECT_EQ(E.Reason, c.Reason);
            EXPECT_EQ(std::string(E.what()),
                      "line " + std::to_string(c.Line) +
                          (c.Column ? ", column " + std::to_string(c.Column) : "") + ": " +
                          c.Reason);
        }
    }
}

TEST(PoFileTest, WrittenEntriesReadBackUnchanged) {
    TPoEntry header;
    header.TranslatorComments = {"a comment"};
    header.Strings = {"Language: de\nContent-Type: text/plain; charset=UTF-8\n"};
    TPoEntry entry;
    // An extracted comment holding a newline is written as two "#." lines and an empty one as a
    // bare "#.". Reading back therefore gives three comments, not these two.
    entry.ExtractedComments = {"first line\nsecond line", ""};
    entry.Flags = {"fuzzy"};
    entry.HasContext = true;
    entry.Context = "Form.Comp:1";
    entry.Id = "two\nlines\n";
    // Control bytes with no named escape are written as three-digit octal, C's named escapes are
    // used where they exist, and bytes of 0x80 and above pass through unescaped.
    entry.Strings = {std::string("ctl \x01\x1F\x7F \a\b\f\v\t\r \"q\" \\ \xC3\xA4")};
    const std::vector<TPoEntry> entries = {header, entry};

    // The header entry keeps msgid "" and, like any multi-line text, starts its msgstr with an
    // empty string and puts each line with its \n on its own quoted line.
    const std::string po = WritePo(entries);
    // Entries are separated by one blank line, and no blank line follows the last entry.
    EXPECT_EQ(po, "# a comment\n"
                  "msgid \"\"\n"
                  "msgstr \"\"\n"
                  "\"Language: de\\n\"\n"
                  "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                  "\n"
                  "#. first line\n"
                  "#. second line\n"
                  "#.\n"
                  "#, fuzzy\n"
                  "msgctxt \"Form.Comp:1\"\n"
                  "msgid \"\"\n"
                  "\"two\\n\"\n"
                  "\"lines\\n\"\n"
                  "msgstr \"ctl \\001\\037\\177 \\a\\b\\f\\v\\t\\r \\\"q\\\" \\\\ \xC3\xA4\"\n");
    const std::vector<TPoEntry> back = ReadPo(po);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].TranslatorComments, header.TranslatorComments);
    EXPECT_EQ(back[0].Strings, header.Strings);
    EXPECT_EQ(back[1].ExtractedComments,
              (std::vector<std::string>{"first line", "second line", ""}));
    EXPECT_EQ(back[1].Flags, entry.Flags);
    EXPECT_EQ(back[1].Context, entry.Context);
    EXPECT_EQ(back[1].Id, entry.Id);
    EXPECT_EQ(back[1].Strings, entry.Strings);
}

// For every supported single-byte code page, each byte from 1 to 255 either throws ECodePageError
// or converts to valid UTF-8 that converts back to the same byte. Byte 0 is not tried.
TEST(CodePageTablesTest, EveryDefinedByteGoesToUtf8AndBack) {
    for (const int codePage : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
        SCOPED_TRACE(codePage);
        ASSERT_TRUE(IsSupportedCodePage(codePage));
        for (int byte = 1; byte < 256; ++byte) {
            const std::string text(1, static_cast<char>(byte));
            std::string utf8;
            try {
                utf8 = CodePageToUtf8(text, codePage);
            } catch (const ECodePageError&) {
                // Only bytes from 0xA0 up may lack a character; a throw for any lower byte fails
                // the test here.
                EXPECT_GE(byte, 0xA0) << byte; // 0x80 to 0x9F always have a character
                continue;
            }
            std::size_t offset = 0;
            EXPECT_TRUE(IsValidUtf8(utf8, offset));
            EXPECT_EQ(Utf8ToCodePage(utf8, codePage), text) << byte;
        }
    }
    // Neither page has a table here: 932 is a multibyte page and 65001 is UTF-8 itself.
    EXPECT_FALSE(IsSupportedCodePage(932));
    EXPECT_FALSE(IsSupportedCodePage(65001));
}

TEST(CodePageTablesTest, KnownCharactersAndFailuresNamed) {
    EXPECT_EQ(CodePageToUtf8("\x80\xC4\x81", 1252), "\xE2\x82\xAC\xC3\x84\xC2\x81");
    EXPECT_EQ(CodePageToUtf8("\xC0\xFF", 1251), "\xD0\x90\xD1\x8F"); // А я
    EXPECT_EQ(CodePageToUtf8("\xC1\xF9", 1253), "\xCE\x91\xCF\x89"); // Α ω
    EXPECT_EQ(CodePageToUtf8("\x8A\xB9", 1250), "\xC5\xA0\xC4\x85"); // Š ą
    EXPECT_EQ(Utf8ToCodePage("\xD0\x96", 1251), "\xC6");             // Ж
    // Vietnamese written precomposed: the letter that 1258 has and its combining mark.
    EXPECT_EQ(Utf8ToCodePage("\xE1\xBB\x8D", 1258), "o\xF2");    // ọ: o, dot below
    EXPECT_EQ(Utf8ToCodePage("\xE1\xBB\x99", 1258), "\xF4\xF2"); // ộ: ô, dot below
    EXPECT_EQ(Utf8ToCodePage("\xE1\xBB\xAB", 1258), "\xFD\xCC"); // ừ: ư, grave
    EXPECT_EQ(Utf8ToCodePage("\xC3\x83", 1258), "A\xDE");        // Ã: A, tilde
    // Decomposed input gives the same bytes as the precomposed letter above.
    EXPECT_EQ(Utf8ToCodePage("o\xCC\xA3", 1258), "o\xF2");       // already decomposed
    // Converting back yields the decomposed form, so precomposed UTF-8 does not return byte for
    // byte after a trip through 1258.
    EXPECT_EQ(CodePageToUtf8("o\xF2", 1258), "o\xCC\xA3");
    // Font character set numbers map to code pages; 128 maps to 932 although 932 has no table, and
    // an unmapped set such as 1 gives 0.
    EXPECT_EQ(CodePageOfCharSet(204), 1251);
    EXPECT_EQ(CodePageOfCharSet(161), 1253);
    EXPECT_EQ(CodePageOfCharSet(0), 1252);
    EXPECT_EQ(CodePageOfCharSet(128), 932);
    EXPECT_EQ(CodePageOfCharSet(1), 0);

    const struct {
        const char* Text;
        int CodePage;
        bool ToUtf8;
        const char* Message;
    } failures[] = {
        {"\xD0\x96", 1252, false, "\"\xD0\x96\" (U+0416) is not in code page 1252"},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", 1252, false,
         "\"\xF0\x9F\x98\x80\" (U+1F600) is not in code page 1252"},
        {"ab\xC3", 1252, false, "no valid UTF-8 at byte 3"},
        {"\xC0\x80", 1252, false, "no valid UTF-8 at byte 1"},     // overlong
        {"\xED\xA0\x80", 1252, false, "no valid UTF-8 at byte 1"}, // a surrogate
        {"x\xAA", 1253, true, "byte 0xAA is no character of code page 1253"},
        {"x", 932, true, "code page 932 is not supported"},
        // no form of 1258 holds these: a mark it lacks, and 1252 has no combining marks
        {"\xE1\xB8\x81", 1258, false, "\"\xE1\xB8\x81\" (U+1E01) is not in code page 1258"},
        {"\xE1\xBB\x8D", 1252, false, "\"\xE1\xBB\x8D\" (U+1ECD) is not in code page 1252"},
    };
    // Each case must throw ECodePageError, and its what() must match the message exactly.
    for (const auto& f : failures) {
        SCOPED_TRACE(f.Message);
        try {
            if (f.ToUtf8)
                CodePageToUtf8(f.Text, f.CodePage);
            else
                Utf8ToCodePage(f.Text, f.CodePage);
            ADD_FAILURE() << "no error";
        } catch (const ECodePageError& E) {
            EXPECT_EQ(std::string(E.what()), f.Message);
        }
    }
}
} // namespace
