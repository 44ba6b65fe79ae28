// The language file as a PO file and back: round trips over templates of every shape the
// loader accepts, the edits that an import makes, and what it refuses.

#include "po/PoMapping.h"
#include "support/LanguageText.h"

#include <gtest/gtest.h>

namespace {
// The minimal header entry declaring UTF-8; ImportPo refuses any other charset, as the last
// refusal case shows.
const std::string kPoHeader = "msgid \"\"\n"
                              "msgstr \"\"\n"
                              "\"Content-Type: text/plain; charset=UTF-8\\n\"\n";

// A PO file of the header and these entries, each "msgctxt", "msgid", "msgstr".
std::string Po(const std::vector<std::vector<std::string>>& Entries) {
    std::string po = kPoHeader;
    for (const auto& entry : Entries)
        po += "\nmsgctxt \"" + entry[0] + "\"\nmsgid \"" + entry[1] + "\"\nmsgstr \"" + entry[2] +
              "\"\n";
    return po;
}

// Fixes the project name and revision date that ExportPo takes from its options. CodePage 0 leaves
// the choice to the export: the fonts' character set, else 1252.
std::string Export(const std::string& Text, int CodePage = 0) {
    TPoExportOptions options;
    options.CodePage = CodePage;
    options.ProjectName = "de.lang";
    options.RevisionDate = "2026-01-31 12:00+0000";
    return ExportPo(Text, options).Po;
}

// Header lines with a language name and an author, used as the start of most templates below.
const std::string kHeader = LanguageText(TLanguageHeader("Deutsch", "Anna"));

// Exporting each template and importing the result onto the same template must give its bytes back
// exactly, with no warnings and nothing counted as fuzzy or passed over. This holds even for odd
// line ends, cut-short items, NUL bytes and malformed counts.
TEST(PoMappingTest, ExportAndImportGiveEveryTemplateBackByteForByte) {
    const struct {
        const char* Name;
        std::string Text;
    } templates[] = {
        {"empty", ""},
        {"header, blocks and items",
         ":Deutsch\r\n:Anna\r\n:t2\r\n:1\r\n:t4\r\n:Tahoma,8,0,0\r\n:\r\n:\r\n:Arial,9\r\n:t9\r\n"
         ":Line 1\r\n:\r\n:Line 3\r\n: [SETTINGS] \r\n:X=1\r\n\r\n" +
             ItemText({{"SetupForm"}, {}, {"Label1"}, {}, {}, {"Select"}, {}, {}, {"W\xE4hlen"}}) +
             ItemText({{"Messages"},
                       {},
                       {"S-OK"},
                       {"Message"},
                       {"extra", "more"},
                       {"OK"},
                       {"Cancel"},
                       {"Two", "lines"},
                       {"Gut"},
                       {},
                       {"Zwei", "Zeilen"}})},
        {"LF and lone CR line ends, no final line end",
         ":Deutsch\n:Anna\r:\n:\n:\n:\n:\n:\n:\n:\n:Desc\n||0100010000010000010000\nF\rC\nS\nT"},
        {"short header, items from line 2",
         ":Deutsch\r\n:Anna\r\n" + ItemText({{"F"}, {}, {"C"}, {}, {}, {"Source"}, {}, {}, {}})},
        {"counts with blanks and signs, text after the counts, a count that ends the item",
         kHeader + "|| 1+0 1-1000100 0010000 trailing\r\nF\r\nC\r\nS\r\nT\r\n"
                   "||0100xx\r\nG\r\nnot read\r\n"},
        {"item cut short by the end of the text",
         kHeader + "||0100010000030000030000\r\nF\r\nC\r\nS1\r\nS2"},
        {"same names twice, second name equal to the form name, empty leading lines",
         kHeader + ItemText({{"F"}, {"F"}, {"C"}, {}, {}, {"", "S"}, {}, {}, {"", "T"}}) +
             ItemText({{"F"}, {}, {"C"}, {}, {}, {"S"}, {}, {}, {}}) +
             ItemText({{"F.C~2"}, {}, {}, {}, {}, {"S"}, {}, {}, {"T"}})},
        {"texts that end in empty lines", kHeader + ItemText({{"F"},
                                                              {},
                                                              {"C"},
                                                              {},
                                                              {},
                                                              {"A", ""},
                                                              {"B"},
                                                              {"C", ""},
                                                              {"a"},
                                                              {"b", "", ""},
                                                              {"c", ""}})},
        {"a NUL and bytes after it",
         kHeader + ItemText({{"F"}, {}, {"C"}, {}, {}, {"S"}, {}, {}, {"T"}}) +
             std::string("\0||0100\r\n\xFF\x81", 11)},
        {"fonts with blanks around them, and ones that are no font descriptors",
         ":Deutsch\r\n:\r\n:\r\n:\r\n:\r\n: Tahoma,8,0,0 \r\n:Courier New,10\r\n:x\r\n: \r\n"},
        {"a font that begins with a blank and ends in a control character (found by po_fuzz)",
         ":Deutsch\r\n:\r\n:\r\n:\r\n:\r\n:Tahoma,8,0,\xFF\r\n: %x] \xFF\x01\r\n"},
        {"items of one msgctxt that begins with \"header:\" (found by po_fuzz)",
         kHeader + ItemText({{"header:Author"}, {}, {}, {}, {}, {"A"}, {}, {}, {"T"}}) +
             ItemText({{"header:Author"}, {}, {}, {}, {}, {"B"}, {}, {}, {"U"}})},
        {"lines between items, a translation without a source",
         kHeader + "\r\ncomment\r\n" + ItemText({{"F"}, {}, {"C"}, {}, {}, {}, {}, {}, {"T"}}) +
             "|\r\n"},
    };
    for (const auto& t : templates) {
        SCOPED_TRACE(t.Name);
        const std::string po = Export(t.Text);
        const TPoImport imported = ImportPo(po, t.Text, 0);
        EXPECT_EQ(imported.LanguageBytes, t.Text);
        EXPECT_TRUE(imported.Warnings.empty());
        EXPECT_EQ(imported.Fuzzy, 0);
        EXPECT_EQ(imported.PassedOver, 0);
    }
}

// The item's second name, kind and extra text become "#." comments repeated before each of its
// entries. The second name also appears in brackets in the msgctxt, and the number after the colon
// is the text's place within the item. The second source text is empty, so it gets no entry, ":3"
// follows ":1", and the translation "lost" appears nowhere.
TEST(PoMappingTest, ExportWritesOneEntryPerSourceTextWithTheItemsOtherFieldsAsComments) {
    const std::string text =
        kHeader +
        ItemText({{"F"},
                  {"Alt"},
                  {"C"},
                  {"Message"},
                  {"x", "y"},
                  {"Line 1", "Line 2"},
                  {},
                  {"Only source"},
                  {"Zeile 1", "Zeile 2"},
                  {"lost"},
                  {}}) +
        ItemText(
            {{"F"}, {}, {"C"}, {"Button"}, {}, {"Tail", ""}, {"Head"}, {}, {"Ende"}, {"Kopf", ""}});
    const std::string po = Export(text);
    // Cuts the output from the first item's comments on, dropping the PO header and the header
    // entries.
    const std::string items = po.substr(po.find("#. Second name"));
    EXPECT_EQ(items, "#. Second name: Alt\n"
                     "#. A message.\n"
                     "#. Extra text: x\n"
                     "#. y\n"
                     "msgctxt \"F.C[Alt]:1\"\n"
                     "msgid \"\"\n"
                     "\"Line 1\\n\"\n"
                     "\"Line 2\"\n"
                     "msgstr \"\"\n"
                     "\"Zeile 1\\n\"\n"
                     "\"Zeile 2\"\n"
                     "\n"
                     "#. Second name: Alt\n"
                     "#. A message.\n"
                     "#. Extra text: x\n"
                     "#. y\n"
                     "msgctxt \"F.C[Alt]:3\"\n"
                     "msgid \"Only source\"\n"
                     "msgstr \"\"\n"
                     "\n"
                     "#. Kind: Button\n"
                     "msgctxt \"F.C:1\"\n"
                     "msgid \"Tail\"\n"
                     "msgstr \"Ende\"\n"
                     "\n"
                     "#. Kind: Button\n"
                     "msgctxt \"F.C:2\"\n"
                     "msgid \"Head\\n\"\n"
                     "msgstr \"Kopf\\n\"\n");
}

// Buttons of one form and name, told apart by their texts and second names, as the template
// had them when the PO file was exported, translated.
std::string Button(const std::string& Second, const std::string& Source,
                   const std::string& Translation) {
    // One item of form F and name Btn, with only the second name, a single source line and a
    // single translation line filled in.
    return ItemText({{"F"}, {Second}, {"Btn"}, {}, {}, {Source}, {}, {}, {Translation}});
}

TEST(PoMappingTest, TranslationsFollowTheirItemsWhenItemsAreInsertedRemovedOrMoved) {
    const std::string old = kHeader + Button("", "OK", "OK") + Button("", "Next", "Weiter") +
                            Button("", "Done", "Fertig") + Button("Top", "Go", "Los") +
                            Button("Bottom", "Go", "Start") + Button("", "Old", "Alt");
    // The export carries the old translations, keyed by msgctxt and msgid.
    const std::string po = Export(old);
    // One button inserted before the others of its name, one removed, two moved, untranslated.
    const std::string changed = kHeader + Button("", "Help", "") + Button("Bottom", "Go", "") +
                                Button("", "OK", "") + Button("", "Done", "") +
                                Button("", "Next", "") + Button("Top", "Go", "");
    const std::string expected = kHeader + Button("", "Help", "") +
                                 Button("Bottom", "Go", "Start") + Button("", "OK", "OK") +
                                 Button("", "Done", "Fertig") + Button("", "Next", "Weiter") +
                                 Button("Top", "Go", "Los");
    // Translations are found by form, name, second name and source text, not by position. Moved
    // buttons therefore keep theirs, and the inserted Help stays empty. OK, Next, Done and Old all
    // share msgctxt "F.Btn:1" and are told apart by msgid. Old has no button left, which gives the
    // single warning.
    const TPoImport imported = ImportPo(po, changed, 0);
    EXPECT_EQ(imported.LanguageBytes, expected);
    ASSERT_EQ(imported.Warnings.size(), 1u);
    EXPECT_EQ(imported.Warnings[0].Text,
              "the msgid of \"F.Btn:1\" is not the template's source text: passed over");
    EXPECT_EQ(imported.Taken, 5 + 2); // the buttons, the language name and the author

    // Two texts of one name and source get numbers, which only such texts can shift.
    const std::string twice = kHeader + Button("", "OK", "A") + Button("", "OK", "B");
    EXPECT_NE(Export(twice).find("msgctxt \"F.Btn:1#2\"\nmsgid \"OK\"\nmsgstr \"B\"\n"),
              std::string::npos);
    EXPECT_EQ(ImportPo(Export(twice), kHeader + Button("", "OK", "") + Button("", "OK", ""), 0)
                  .LanguageBytes,
              twice);
}

// The older "~N" contexts still match wherever the msgid does. The "~5" entry reaches the button
// whose second name is Top, because only the text must agree.
TEST(PoMappingTest, PoFilesOfTheEarlierExportImportWhereTheirTextsStillMatch) {
    // msgctxt by place among the items of one name ("~2"), as exports wrote them before.
    const std::string po = Po({{"F.Btn:1", "OK", "OK"},
                               {"F.Btn~2:1", "Next", "Weiter"},
                               {"F.Btn~3:1", "Done", "Fertig"},
                               {"F.Btn~4:1", "Gone", "Weg"},
                               {"F.Btn~5:1", "Go", "Los"}});
    const std::string changed = kHeader + Button("", "Help", "") + Button("", "OK", "") +
                                Button("", "Done", "") + Button("", "Next", "") +
                                Button("Top", "Go", "");
    const TPoImport imported = ImportPo(po, changed, 0);
    EXPECT_EQ(imported.LanguageBytes, kHeader + Button("", "Help", "") + Button("", "OK", "OK") +
                                          Button("", "Done", "Fertig") +
                                          Button("", "Next", "Weiter") +
                                          Button("Top", "Go", "Los"));
    ASSERT_EQ(imported.Warnings.size(), 1u);
    EXPECT_EQ(imported.Warnings[0].Line, 17);
    EXPECT_EQ(imported.Warnings[0].Text,
              "the msgid of \"F.Btn~4:1\" is not the template's source text: passed over");
}

TEST(PoMappingTest, ImportWritesChangedTextsWithNewCountsAndKeepsEveryOtherByte) {
    // An item with one source line and no translation; each case rewrites the counts after "||"
    // for the new number of translation lines and keeps every other byte.
    const std::string item = "||0100010000010000000000\r\nF\r\nC\r\nSource\r\n";
    const struct {
        const char* Name;
        std::string Template;
        std::string Po;
        std::string Expected;
    } cases[] = {
        {"two lines into an untranslated text", kHeader + item + "tail\r\n",
         Po({{"F.C:1", "Source", "Eins\\nZwei"}}),
         kHeader + "||0100010000010000020000\r\nF\r\nC\r\nSource\r\nEins\r\nZwei\r\ntail\r\n"},
        {"the item's own line ends", ":Deutsch\n||01000100000100\nF\nC\nSource\n",
         Po({{"F.C:1", "Source", "\\r\\n\\rEins\\r\\nZwei\\rDrei\\r"}}),
         ":Deutsch\n||0100010000010000040000\nF\nC\nSource\nEins\nZwei\nDrei\n\n"},
        {"an emptied translation, the other text kept",
         kHeader + ItemText({{"F"}, {}, {"C"}, {}, {}, {"S1"}, {"S2"}, {}, {"T1"}, {"T2"}}),
         Po({{"F.C:1", "S1", ""}}),
         kHeader + "||0100010000010100000100\r\nF\r\nC\r\nS1\r\nS2\r\nT2\r\n"},
        {"an item cut short gets the counts of its lines",
         kHeader + "||0100010000030000030000\r\nF\r\nC\r\nS1", Po({{"F.C:1", "S1", "T"}}),
         kHeader + "||0100010000010000010000\r\nF\r\nC\r\nS1\r\nT\r\n"},
        {"header values and the blocks",
         ":Deutsch\r\n:Anna\r\n:\r\n:1\r\n:\r\n:Tahoma,8,0,0\r\n:\r\n:\r\n:\r\n:\r\n:Old\r\n" +
             item,
         Po({{"header:LanguageName", "Language name",
              "Fran\xC3\xA7"
              "ais"},
             {"header:Author", "Author", ""},
             {"header:Description", "Description", " Neu\\n\\nzwei "},
             {"header:Settings", "Settings", "A=1\\nB=2"}}),
         ":Fran\xE7"
         "ais\r\n:\r\n:\r\n:1\r\n:\r\n:Tahoma,8,0,0\r\n:\r\n:\r\n:\r\n:\r\n:Neu\r\n"
         ":\r\n:zwei\r\n: [SETTINGS] \r\n:A=1\r\n:B=2\r\n" +
             item},
        {"a description after a last header line without line end",
         ":A\r\n:\r\n:\r\n:\r\n:\r\n:\r\n:\r\n:\r\n:\r\n:",
         Po({{"header:Description", "Description", "D"}}),
         ":A\r\n:\r\n:\r\n:\r\n:\r\n:\r\n:\r\n:\r\n:\r\n:\r\n:D\r\n"},
        {"Vietnamese as editors write it, precomposed",
         ":Ti\xEA\xF2ng Vi\xEA\xF2t\r\n:\r\n:\r\n:\r\n:\r\n:Tahoma,8,0,163\r\n" + item,
         Po({{"F.C:1", "Source", "Ch\xE1\xBB\x8Dn"}}), // Chọn
         ":Ti\xEA\xF2ng Vi\xEA\xF2t\r\n:\r\n:\r\n:\r\n:\r\n:Tahoma,8,0,163\r\n"
         "||0100010000010000010000\r\nF\r\nC\r\nSource\r\nCho\xF2n\r\n"},
        {"the font's character set decides the code page", kHeader + item,
         Po({{"header:MainFont", "Font of the main windows", "Tahoma,8,0,204"},
             {"F.C:1", "Source",
              "\xD0\x98\xD1\x81\xD1\x82\xD0\xBE\xD1\x87\xD0\xBD\xD0\xB8\xD0\xBA"}}),
         ":Deutsch\r\n:Anna\r\n:\r\n:\r\n:\r\n:Tahoma,8,0,204\r\n:\r\n:\r\n:\r\n:\r\n"
         "||0100010000010000010000\r\nF\r\nC\r\nSource\r\n\xC8\xF1\xF2\xEE\xF7\xED\xE8\xEA\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The third argument is the same 0 that every call in this file passes.
        const TPoImport imported = ImportPo(c.Po, c.Template, 0);
        EXPECT_EQ(imported.LanguageBytes, c.Expected);
        EXPECT_TRUE(imported.Warnings.empty());
    }
}

// The fuzzy entry is counted in Fuzzy and not in PassedOver. The unknown context, the changed
// msgid and the entry without msgctxt are passed over with warnings. The obsolete "#~" entry is
// neither counted nor warned about.
TEST(PoMappingTest, FuzzyUnknownAndChangedEntriesArePassedOverAndCounted) {
    const std::string text =
        kHeader + ItemText({{"F"}, {}, {"C"}, {}, {}, {"S1"}, {"S2"}, {}, {"T1"}, {"T2"}});
    const std::string po = kPoHeader +
                           "\n#, fuzzy\nmsgctxt \"F.C:1\"\nmsgid \"S1\"\nmsgstr \"neu\"\n"
                           "\nmsgctxt \"F.C:3\"\nmsgid \"S3\"\nmsgstr \"x\"\n"
                           "\nmsgctxt \"F.C:2\"\nmsgid \"S2 changed\"\nmsgstr \"y\"\n"
                           "\nmsgid \"no context\"\nmsgstr \"z\"\n"
                           "\n#~ msgctxt \"F.C:2\"\n#~ msgid \"S2\"\n#~ msgstr \"old\"\n";
    const TPoImport imported = ImportPo(po, text, 0);
    // Nothing is taken, so the template comes back unchanged.
    EXPECT_EQ(imported.LanguageBytes, text);
    EXPECT_EQ(imported.Fuzzy, 1);
    EXPECT_EQ(imported.PassedOver, 3);
    EXPECT_EQ(imported.Taken, 0);
    ASSERT_EQ(imported.Warnings.size(), 3u);
    EXPECT_EQ(imported.Warnings[0].Line, 10);
    EXPECT_EQ(imported.Warnings[0].Text, "the template has no text \"F.C:3\": passed over");
    EXPECT_EQ(imported.Warnings[1].Line, 14);
    EXPECT_EQ(imported.Warnings[1].Text,
              "the msgid of \"F.C:2\" is not the template's source text: passed over");
    EXPECT_EQ(imported.Warnings[2].Line, 18);
    EXPECT_EQ(imported.Warnings[2].Text, "an entry without msgctxt: passed over");
}

TEST(PoMappingTest, ImportRefusesWhatTheFileCannotHoldNamingTheEntry) {
    const std::string text = kHeader + ItemText({{"F"}, {}, {"C"}, {}, {}, {"S1"}, {}, {}, {"T1"}});
    std::string hundredLines;
    for (int i = 0; i < 100; ++i)
        hundredLines += "x\\n";
    hundredLines += "x";
    // Conversion, NUL and line-count refusals name the msgctxt line (5). Invalid UTF-8 and the \n
    // begin/end mismatches name the msgstr line (7). A duplicate context names its own msgctxt
    // line (9) and the line of the first.
    const struct {
        std::string Po;
        int Line;
        std::string Reason;
    } cases[] = {
        {Po({{"F.C:1", "S1", "\xD0\x96"}}), 5,
         "the translation of \"F.C:1\": \"\xD0\x96\" (U+0416) is not in code page 1252"},
        {Po({{"F.C:1", "S1", "\xFF"}}), 7, "no valid UTF-8"},
        {Po({{"F.C:1", "S1", "T1\\n"}}), 7,
         "'msgid' and 'msgstr' entries do not both end with '\\n'"},
        {Po({{"F.C:1", "S1", "\\n"}}), 7,
         "'msgid' and 'msgstr' entries do not both begin with '\\n'"},
        {Po({{"F.C:1", "S1", "a\\000b"}}), 5,
         "the translation of \"F.C:1\": a NUL character would end the language file"},
        {Po({{"F.C:1", "S1", hundredLines}}), 5,
         "the translation of \"F.C:1\" has 101 lines; a text holds at most 99"},
        {Po({{"header:Author", "Author", "A\\nB"}}), 5,
         "the translation of \"header:Author\": a header line holds no line break"},
        {Po({{"header:Description", "Description", "a\\n [SETTINGS] \\nb"}}), 5,
         "the translation of \"header:Description\": the line \" [SETTINGS] \" would switch to "
         "the settings"},
        {Po({{"F.C:1", "S1", "a"}, {"F.C:1", "S1", "b"}}), 9,
         "a second entry for \"F.C:1\" (the first is on line 5)"},
        {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n", 1,
         "the header gives the charset \"ISO-8859-1\": langpack reads UTF-8 only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reason);
        try {
            ImportPo(c.Po, text, 0);
            ADD_FAILURE() << "no error";
        } catch (const EPoError& E) {
            EXPECT_EQ(E.Line, c.Line);
            EXPECT_EQ(E.Reason, c.Reason);
        }
    }
    // A header entry for a header line that the one-line template does not have must throw even
    // though the PO file itself is well formed.
    try {
        ImportPo(Po({{"header:HeaderText4", "Header text 4", "x"}}), ":Deutsch\r\n", 0);
        ADD_FAILURE() << "no error";
    } catch (const EPoError& E) {
        EXPECT_EQ(E.Reason, "the template has no header line 4 (a line that begins with \":\") "
                            "for \"header:HeaderText4\"");
    }
}

// A nonzero options.CodePage always wins. With 0, these fonts give 1251 even though another font
// line gives a different character set, and the language name is converted from it into UTF-8 in
// the export.
TEST(PoMappingTest, CodePageFromTheOptionElseTheFontsElse1252) {
    const std::string cyrillic = ":\xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\n:\r\n:\r\n:\r\n:\r\n:Arial,8\r\n"
                                 ":Arial,8,0,204\r\n:\r\n:Arial,8,0,161\r\n";
    TPoExportOptions options;
    EXPECT_EQ(ExportPo(cyrillic, options).CodePage, 1251);
    EXPECT_NE(ExportPo(cyrillic, options)
                  .Po.find("msgstr \"\xD0\xA0\xD1\x83\xD1\x81\xD1\x81"
                           "\xD0\xBA\xD0\xB8\xD0\xB9\"\n"),
              std::string::npos);
    EXPECT_EQ(ExportPo(cyrillic, options).Language, "ru");
    options.CodePage = 1253;
    EXPECT_EQ(ExportPo(cyrillic, options).CodePage, 1253);
    options.CodePage = 0;
    // A template without any font line falls back to 1252.
    EXPECT_EQ(ExportPo(":Deutsch\r\n", options).CodePage, 1252);
    EXPECT_EQ(ExportPo(":Deutsch\r\n", options).Language, "de");

    const struct {
        std::string Text;
        int CodePage;
        const char* Message;
    } failures[] = {
        {":\r\n:\r\n:\r\n:\r\n:\r\n:Gothic,9,0,128\r\n", 0,
         "code page 932 is not supported (874 and 1250 to 1258 are); the fonts' character set "
         "implies it"},
        {":x\r\n", 65001, "code page 65001 is not supported (874 and 1250 to 1258 are)"},
        {":\xAA\r\n", 1253, "header:LanguageName: byte 0xAA is no character of code page 1253"},
        {kHeader + ItemText({{"F\xDB"}, {}, {"C"}, {}, {}, {"S"}}), 874,
         "the names of item 1: byte 0xDB is no character of code page 874"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.Message);
        // options is reused, so each case sets CodePage. The first case derives 932 from character
        // set 128, and its message adds that the fonts imply it.
        options.CodePage = f.CodePage;
        try {
            ExportPo(f.Text, options);
            ADD_FAILURE() << "no error";
        } catch (const ESetupError& E) {
            // ExportPo reports through ESetupError with the full text in what(), while ImportPo
            // throws EPoError with Line and Reason kept separate.
            EXPECT_EQ(std::string(E.what()), f.Message);
        }
    }
}
} // namespace
