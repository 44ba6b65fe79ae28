/*
 * Tests TLanguageFile: how a language file's text becomes ten header fields, a description block,
 * a settings block and a list of items; which files are read as plain or scrambled and what a
 * failed load keeps; when a load counts as cut short; and how FindItem, Translate and the display
 * texts look items up. The helpers turn the header and the items into lists of strings, so one
 * EXPECT_EQ compares a whole result and a mismatch prints every field.
 */
#include "translations/Translations.h"

#include "support/LanguageText.h"
#include "translations/TestFiles.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <vector>

namespace {
using TFields = std::vector<std::string>;

TFields FieldsOf(const TTranslateItem& Item) {
    // The order is the file order of an item's fields, the one ItemText in LanguageText.h writes,
    // so index 0 is the form name and index 10 TranslatedText3.
    const std::string_view fields[] = {
        Item.FormName,        Item.SecondaryName,   Item.ComponentName,  Item.Kind,
        Item.ExtraText,       Item.SourceText1,     Item.SourceText2,    Item.SourceText3,
        Item.TranslatedText1, Item.TranslatedText2, Item.TranslatedText3};
    return TFields(std::begin(fields), std::end(fields));
}

std::vector<TFields> ItemsOf(const TLanguageFile& File) {
    std::vector<TFields> items;
    for (int i = 0; i < File.Count(); ++i)
        items.push_back(FieldsOf(File.Items(i)));
    return items;
}

// The ten header fields and the two blocks, in one comparable list.
TFields HeaderOf(const TLanguageFile& File) {
    // HeaderSwitch3 is a flag, so it appears as "on" or "off" at index 3; indexes 10 and 11 hold
    // the description and the settings.
    return {
        File.LanguageName, File.Author,      File.HeaderText2, File.HeaderSwitch3 ? "on" : "off",
        File.HeaderText4,  File.MainFont,    File.BrowserFont, File.EditorFont,
        File.GridFont,     File.HeaderText9, File.Description, File.Settings};
}

// Eleven lines without ":" first, so that no item line can be taken for a header line.
std::string AfterNoHeader(const std::string& Text) {
    std::string text;
    for (int i = 0; i < 11; ++i)
        text += "-\r\n";
    return text + Text;
}

// A complete file: ten header lines, a description and settings, and two items.
const std::string kSample = CrLfText({":Deutsch",
                                      ":Hans Muster, 2024",
                                      ":two",
                                      ":1",
                                      ":four",
                                      ":Tahoma,8,0,0",
                                      ":Arial,9,0,0",
                                      ":Courier New,10,0,0",
                                      ":MS Sans Serif,8,0,0",
                                      ":nine",
                                      ":First line of the description",
                                      ":second line",
                                      ": [SETTINGS] ",
                                      ":LANG=DE",
                                      ":ANSI=1252",
                                      "",
                                      ItemCounts({1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0}),
                                      "SetupForm",
                                      "CopyTemplatesCheck",
                                      "Template files",
                                      "Vorlagen",
                                      ItemCounts({1, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0}),
                                      "Messages",
                                      "S-CHECKINGNEWS DONE",
                                      "Message",
                                      "Fertig"});
const TFields kSampleHeader = {"Deutsch",
                               "Hans Muster, 2024",
                               "two",
                               "on",
                               "four",
                               "Tahoma,8,0,0",
                               "Arial,9,0,0",
                               "Courier New,10,0,0",
                               "MS Sans Serif,8,0,0",
                               "nine",
                               "First line of the description\r\nsecond line",
                               "LANG=DE\r\nANSI=1252"};
// The counts {1,0,1,0,0,1,0,0,1,0,0} of the first item give one line each to the form name, the
// component name, SourceText1 and TranslatedText1; the second item also gives a line to the kind,
// "Message".
const std::vector<TFields> kSampleItems = {
    {"SetupForm", "", "CopyTemplatesCheck", "", "", "Template files", "", "", "Vorlagen", "", ""},
    {"Messages", "", "S-CHECKINGNEWS DONE", "Message", "", "", "", "", "Fertig", "", ""}};

std::vector<TFields> ItemsOfText(const std::string& Text) {
    TLanguageFile file;
    // LoadFromText parses text in memory, so these cases need no file and no scrambling.
    file.LoadFromText(Text);
    return ItemsOf(file);
}

TFields Item(std::initializer_list<std::string> Fields) {
    TFields item(Fields);
    // Padding to eleven fields lets a case list only the leading fields; the rest are empty, as a
    // field without lines is after a load.
    item.resize(11);
    return item;
}

class LanguageFileTest : public ::testing::Test {
  protected:
    TTempDir FDir;
};
} // namespace

TEST_F(LanguageFileTest, ReadsPlainAndScrambledFilesByExtension) {
    std::string scrambled = kSample;
    ApplyKeystream(scrambled);
    // Only a last extension of ".txt", in any letter case, means plain text; every other name is
    // read as scrambled, including one without an extension, ".text", and ".txt" followed by
    // ".lang".
    const struct {
        const char* Name;
        bool Scrambled;
    } cases[] = {{"de.txt", false}, {"de.TXT", false}, {"de.Txt", false},     {"de.lang", true},
                 {"de.LANG", true}, {"deutsch", true}, {"de.txt.lang", true}, {"de.text", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = FDir / c.Name;
        WriteBytes(path, c.Scrambled ? scrambled : kSample);
        TLanguageFile file;
        ASSERT_TRUE(file.LoadFromFile(path));
        EXPECT_EQ(file.FileName, path);
        EXPECT_EQ(HeaderOf(file), kSampleHeader);
        EXPECT_EQ(ItemsOf(file), kSampleItems);
    }
}

TEST_F(LanguageFileTest, Byte256IsCombinedWithTheKeyByteOfByte0) {
    // The counts line of the only item starts at byte 256, its form name right after it.
    std::string text = ":" + std::string(253, 'x') + "\r\n";
    // One ":" line of 253 characters plus CR LF fills bytes 0 to 255, so the counts line "||01"
    // starts at byte 256 and must be read with key byte 0 again; a key that ran on without
    // wrapping would garble it and lose the item.
    ASSERT_EQ(text.size(), 256u);
    text += "||01\r\nForm\r\n";
    std::vector<std::uint8_t> key{StartKeystream()};
    for (int i = 1; i < 256; ++i)
        key.push_back(NextKeyByte());
    std::string stored = text;
    // The bytes are scrambled by hand with the 256 collected key bytes rather than with
    // ApplyKeystream, so the reader is checked against the period itself.
    for (std::size_t n = 0; n < stored.size(); ++n)
        stored[n] = static_cast<char>(stored[n] ^ key[n % 256]);
    const std::string path = FDir / "period.lang";
    WriteBytes(path, stored);

    TLanguageFile file;
    ASSERT_TRUE(file.LoadFromFile(path));
    EXPECT_EQ(file.LanguageName, std::string(253, 'x'));
    EXPECT_EQ(ItemsOf(file), std::vector<TFields>{Item({"Form"})});
}

TEST_F(LanguageFileTest, EmptyFileGivesEmptyHeaderAndNoItems) {
    const std::string sample = FDir / "sample.txt";
    const std::string empty = FDir / "empty.lang";
    WriteBytes(sample, kSample);
    WriteBytes(empty, "");
    TLanguageFile file;
    ASSERT_TRUE(file.LoadFromFile(sample));
    ASSERT_TRUE(file.LoadFromFile(empty)); // every header field is assigned anew
    // The empty file still loads: every header field is empty and the switch is off, with nothing
    // left of the earlier sample.
    EXPECT_EQ(HeaderOf(file), TFields({"", "", "", "off", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(file.Count(), 0);
    EXPECT_EQ(file.FileName, empty);
}

TEST_F(LanguageFileTest, FailedLoadKeepsHeaderAndDropsItems) {
    const std::string sample = FDir / "sample.txt";
    WriteBytes(sample, kSample);
    // A folder named like a language file must fail to load too; the empty path is the last bad
    // case.
    std::filesystem::create_directory(FDir / "folder.lang");
    for (const std::string& bad : {FDir / "missing.lang", FDir / "folder.lang",
                                   FDir / "no-such-folder/de.txt", std::string()}) {
        SCOPED_TRACE(bad);
        TLanguageFile file;
        ASSERT_TRUE(file.LoadFromFile(sample));
        EXPECT_FALSE(file.LoadFromFile(bad));
        // Even a failed load records the path and drops the items, while the header of the earlier
        // load stays as it was.
        EXPECT_EQ(file.FileName, bad);
        EXPECT_EQ(file.Count(), 0);
        EXPECT_EQ(HeaderOf(file), kSampleHeader);
    }
}

#ifdef _WIN32
TEST_F(LanguageFileTest, FileOpenForWritingElsewhereFailsTheLoad) {
    const std::string path = FDir / "locked.lang";
    WriteBytes(path, kSample);
    // The second pass lets others read and write, and the load must still fail: a file that
    // another program holds open for writing is refused however that program shares it.
    for (const DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
        HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(writer, INVALID_HANDLE_VALUE);
        TLanguageFile file;
        EXPECT_FALSE(file.LoadFromFile(path)) << share;
        EXPECT_EQ(file.Count(), 0);
        CloseHandle(writer);
    }
    TLanguageFile file;
    // Once the writer's handle is closed, the same file loads.
    EXPECT_TRUE(file.LoadFromFile(path));
}
#endif

TEST(LanguageFileHeader, LinesZeroToNineAndTheBlocks) {
    const TFields none = {"", "", "", "off", "", "", "", "", "", "", "", ""};
    // with builds an expected header from the all-empty one by setting the listed indexes: 3 is
    // the switch, 10 the description, 11 the settings.
    auto with = [&](std::initializer_list<std::pair<int, std::string>> Changes) {
        TFields header = none;
        for (const auto& [index, value] : Changes)
            header[static_cast<std::size_t>(index)] = value;
        return header;
    };
    // The description case shows the trimming: ": \tFirst", ":" and ":Third " give " \tFirst", ""
    // and "Third ", which are joined with CR LF and trimmed only at the two ends of the block into
    // "First\r\n\r\nThird"; the next line, without a colon, ends the block before ":not read". In
    // the marker case the middle " [settings] " keeps both its blanks for the same reason.
    const struct {
        const char* Name;
        std::string Text;
        TFields Header;
    } cases[] = {
        {"a blank after the colon belongs to the value", ": Deutsch \r\n:\tA\r\n",
         with({{0, " Deutsch "}, {1, "\tA"}})},
        {"a byte-order mark hides line 0", "\xEF\xBB\xBF:Deutsch\r\n:Author\r\n",
         with({{1, "Author"}})},
        {"line 3 is on for exactly 1", ":\r\n:\r\n:\r\n:1\r\n", with({{3, "on"}})},
        {"line 3 with a blank stays off", ":\r\n:\r\n:\r\n: 1\r\n", none},
        {"line 3 of 11 stays off", ":\r\n:\r\n:\r\n:11\r\n", none},
        {"lines without colon or empty give empty values",
         "Deutsch\r\n\r\n:two\r\nx:1\r\n:four\r\n", with({{2, "two"}, {4, "four"}})},
        {"line ends CR, LF and CR LF mixed", ":A\r:B\n:C\r\n:1\n\r:F",
         with({{0, "A"}, {1, "B"}, {2, "C"}, {3, "on"}, {5, "F"}})},
        {"LF CR is two line ends", ":A\n\r:B", with({{0, "A"}, {2, "B"}})},
        {"a NUL ends the text", std::string(":A\r\n:B\0\r\n:C\r\n", 12),
         with({{0, "A"}, {1, "B"}})},
        {"the description starts at line 10 and is trimmed",
         CrLfText({":", ":", ":", ":", ":", ":", ":", ":", ":", ":", ": \tFirst", ":", ":Third ",
                   "", ":not read"}),
         with({{10, "First\r\n\r\nThird"}})},
        {"the settings marker switches blocks",
         CrLfText({":", ":", ":", ":", ":", ":", ":", ":", ":", ":", ":D1", ": [SETTINGS] ", ":S1",
                   ":S2"}),
         with({{10, "D1"}, {11, "S1\r\nS2"}})},
        {"the marker without blanks or in small letters is description text",
         CrLfText({":", ":", ":", ":", ":", ":", ":", ":", ":", ":", ":[SETTINGS]", ": [settings] ",
                   ": [SETTINGS]  "}),
         with({{10, "[SETTINGS]\r\n [settings] \r\n [SETTINGS]"}})},
        {"the settings marker before line 10 is a plain value",
         CrLfText({": [SETTINGS] ", ":", ":", ":", ":", ":", ":", ":", ":", ":", ":D"}),
         with({{0, " [SETTINGS] "}, {10, "D"}})},
        {"a header that stops at line 10 has no blocks",
         CrLfText({":", ":", ":", ":", ":", ":", ":", ":", ":", ":", "D", ":D2"}), none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TLanguageFile file;
        file.LoadFromText(c.Text);
        EXPECT_EQ(HeaderOf(file), c.Header);
    }
}

TEST(LanguageFileItems, CountsLinesAndFieldJoining) {
    // Each counts line gives two characters per field: in "||+1 1-1 2" the pairs "+1", " 1", "-1"
    // and " 2" give one line to the form name, one to the second name, none to the component and
    // two joined lines to the kind. A pair such as "  " or "1 " is no number and ends the counts,
    // so the later fields stay empty and their lines are scanned again for a counts line.
    const struct {
        const char* Name;
        std::string Text;
        std::vector<TFields> Items;
    } cases[] = {
        {"one count of 01", "||01\r\nForm\r\n", {Item({"Form"})}},
        {"eleven counts of 00 still give an item", "||0000000000000000000000\r\nx\r\n", {Item({})}},
        {"counts with blanks and signs",
         "||+1 1-1 2\r\nF\r\nS\r\nC1\r\nC2\r\n",
         {Item({"F", "S", "", "C1\r\nC2"})}},
        {"a count that is no number ends the item; its lines are read again",
         "||01x101\r\nF\r\n||0101\r\nG\r\nH\r\n",
         {Item({"F"}), Item({"G", "H"})}},
        {"a blank count is no number", "||01  01\r\nF\r\nX\r\n", {Item({"F"})}},
        {"a trailing blank makes no number", "||011 01\r\nF\r\nX\r\n", {Item({"F"})}},
        {"a counts line that is too short", "||0101\r\nF\r\nS\r\nC\r\n", {Item({"F", "S"})}},
        {"one character left in the counts line is read as a count",
         "||010\r\nF\r\nX\r\n",
         {Item({"F"})}},
        {"one digit at the end of the counts line", "||011\r\nF\r\nS\r\nX\r\n", {Item({"F", "S"})}},
        {"text after the eleventh count is ignored",
         "||0101010101010101010101xx\r\nA\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\nH\r\nI\r\nJ\r\nK\r\n",
         {Item({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"})}},
        {"a block that runs past the end of the file",
         "||0103\r\nF\r\nS1\r\nS2",
         {Item({"F", "S1\r\nS2"})}},
        {"field lines '', 'A' give 'A'", "||02\r\n\r\nA\r\n", {Item({"A"})}},
        {"field lines 'A', '' give 'A' CR LF", "||02\r\nA\r\n\r\n", {Item({"A\r\n"})}},
        {"field lines 'A', '', 'B'", "||03\r\nA\r\n\r\nB\r\n", {Item({"A\r\n\r\nB"})}},
        {"lines ended by LF alone are joined with CR LF",
         "||03\nA\n\nB\n||02\n\nC",
         {Item({"A\r\n\r\nB"}), Item({"C"})}},
        {"lines ended by CR alone are joined with CR LF", "||03\rA\r\rB\r", {Item({"A\r\n\r\nB"})}},
        {"mixed line ends", "||04\r\nA\nB\r\n\rC\n\r", {Item({"A\r\nB\r\n\r\nC"})}},
        {"field lines are taken as they are",
         AfterNoHeader("||0201\r\n:colon\r\n||bars\r\n\r\n"),
         {Item({":colon\r\n||bars"})}},
        {"a second name equal to the form name is emptied",
         "||0101\r\nForm\r\nForm\r\n",
         {Item({"Form", ""})}},
        {"a second name that differs in letter case stays",
         "||0101\r\nForm\r\nFORM\r\n",
         {Item({"Form", "FORM"})}},
        {"lines outside blocks are ignored, | alone opens nothing",
         "junk\r\n|01\r\n| |01\r\n||01\r\nF\r\n",
         {Item({"F"})}},
        {"a file of only item blocks", "||01\r\nA\r\n||01\r\nB\r\n", {Item({"A"}), Item({"B"})}},
        {"items after a header of lines 0 and 1",
         ":Deutsch\r\n:Author\r\n" + ItemCounts({1, 0, 1, 0, 0, 1, 0, 0, 1}) +
             "\r\nF\r\nC\r\nS\r\nT\r\n",
         {Item({"F", "", "C", "", "", "S", "", "", "T"})}},
        {"a header line among lines 2 to 10 moves the start of the item scan",
         ":L\r\n:A\r\n||01\r\nF\r\n:late\r\n||01\r\nG\r\n",
         {Item({"G"})}},
        {"the item scan starts after the description block",
         CrLfText({":", ":", ":", ":", ":", ":", ":", ":", ":", ":", ":D", "||01", "F"}),
         {Item({"F"})}},
    };
    // Field joining, from the cases: "" then "A" gives "A", but "A" then "" gives "A" and CR LF,
    // and "A", "", "B" keeps the empty line between them; CR, LF and CR LF all come out as CR LF
    // in the joined text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ItemsOfText(c.Text), c.Items);
    }
}

// A file cut short in the middle of an item is told apart from one whose items are whole, so
// that the wizard and the pack check can say so.
TEST(LanguageFileItems, CutShortWhereTheCountsClaimLinesPastTheEnd) {
    const struct {
        const char* Name;
        std::string Text;
        bool CutShort;
    } cases[] = {
        {"whole items", "||0101\r\nF\r\nS\r\n||01\r\nG", false},
        {"a header alone", ":Deutsch\r\n:Anna\r\n", false},
        {"a count that is no number ends the item", "||01x1\r\nF\r\n", false},
        {"a field that is missing", "||0101\r\nF\r\n", true},
        {"the last of eleven fields missing", "||0100000000000000000001\r\nF\r\n", true},
        {"a block of lines that runs past the end", "||0103\r\nF\r\nS1\r\nS2", true},
        {"a block of empty lines that runs past the end", "||0201\r\n\r\n", true},
        {"a block of two lines with one", "||02\r\nA\r\n", true},
    };
    // The same object loads every case. A count that is no number stops the item without counting
    // as cut short, while counts that claim more lines than follow, even empty ones, do.
    TLanguageFile file;
    for (const auto& c : cases) {
        file.LoadFromText(c.Text);
        EXPECT_EQ(file.CutShort, c.CutShort) << c.Name;
    }
    // Clear must reset CutShort as well as the items.
    file.Clear();
    EXPECT_FALSE(file.CutShort);
}

TEST(LanguageFileItems, JoinedTextsOfManyItemsStayIntact) {
    // LF line ends make every two-line field a joined copy, kept apart from the text.
    std::string text;
    std::vector<TFields> expected;
    // The counts give two lines each to fields 0, 2, 5 and 10 and none to the rest, matching the
    // expected Item below; with LF ends, each joined field holds a CR LF that the file text lacks.
    for (int i = 0; i < 500; ++i) {
        const std::string n = std::to_string(i);
        text += "||0200020000020000000002\nF" + n + "\nf\nC" + n + "\nc\nS" + n + "\ns\nT" + n +
                "\nt\n";
        expected.push_back(Item({"F" + n + "\r\nf", "", "C" + n + "\r\nc", "", "",
                                 "S" + n + "\r\ns", "", "", "", "", "T" + n + "\r\nt"}));
    }
    EXPECT_EQ(ItemsOfText(AfterNoHeader(text)), expected);
}

TEST(LanguageFileItems, LineEndsAtEveryOffset) {
    // Lines of 1 to 48 characters, each end kind in turn, so that line ends fall on many
    // positions of the blocks that the line search reads.
    const char* const ends[] = {"\r\n", "\n", "\r"};
    std::string text = "||48\r\n", expected;
    // Line n holds n copies of one letter and ends by n mod 3: LF for 1, CR for 2, CR LF for 3, so
    // the three kinds alternate throughout; all 48 lines join into the one field with CR LF.
    for (int length = 1; length <= 48; ++length) {
        const std::string line(static_cast<std::size_t>(length),
                               static_cast<char>('a' + length % 26));
        text += line + ends[length % 3];
        expected += (length > 1 ? "\r\n" : "") + line;
    }
    EXPECT_EQ(ItemsOfText(AfterNoHeader(text)), std::vector<TFields>{Item({expected})});
}

TEST(LanguageFileItems, EveryLineEndAtEveryPlaceOfABlock) {
    // A line of 0 to 200 characters before each kind of line end, so that the end falls on
    // every place of the 64-byte blocks the line search reads and a CR LF is split between
    // two blocks; then line ends that follow each other.
    const struct {
        const char* End;
        const char* Next; // the line after it
        const char* Joined;
    } ends[] = {{"\r\n", "b", "\r\nb"},  {"\n", "b", "\r\nb"},   {"\r", "b", "\r\nb"},
                {"\r", "\r\nb", "\r\n"}, // CR, then CR LF: an empty line, "b" is no field
                {"\n", "\rb", "\r\n"},   // LF CR is two line ends
                {"\n", "\nb", "\r\n"},   {"\r\n", "\nb", "\r\n"}}; // CR LF, then LF alone
    for (const auto& end : ends)
        for (std::size_t length = 0; length <= 200; ++length) {
            const std::string line(length, 'a');
            // A long last line, so that the blocks after the line end are whole ones.
            const std::string text =
                "||0203\r\n" + line + end.End + end.Next + "\r\nX\r\n" + std::string(100, 'Y');
            SCOPED_TRACE(std::to_string(length) + " " + text.substr(0, 12));
            // For an empty line the first field is Joined without its leading CR LF: with end
            // "\r\n" and next "b", the lines "" and "b" join to "b". A CR followed by CR LF gives
            // the lines "aaa", "" and "b", and the count 02 takes the first two, giving "aaa" and
            // CR LF.
            const std::string first = length > 0 ? line + end.Joined : std::string(end.Joined + 2);
            // at reports a missing item or field by an exception instead of reading past the list.
            ASSERT_EQ(ItemsOfText(AfterNoHeader(text)).at(0).at(0), first);
        }
}

TEST(LanguageFileLookups, FindItemComparesExactly) {
    TLanguageFile file;
    // "||01000100000100" gives the form, the component and SourceText1 a line each. The third item
    // has only SourceText1, so its form and component are empty, and "Form"/"Comp" appears twice,
    // with the earlier item being the one found.
    file.LoadFromText(CrLfText({"||01000100000100", "Form", "Comp", "first", "||010001000001",
                                "Form", "Comp", "second", ItemCounts({0, 0, 0, 0, 0, 1}),
                                "both empty", "||01000100000100", "form", "comp", "small"}));
    const struct {
        const char* Form;
        const char* Component;
        const char* Source; // SourceText1 of the item found, nullptr for none
    } cases[] = {{"Form", "Comp", "first"}, {"Form", "COMP", nullptr}, {"form", "comp", "small"},
                 {"FORM", "COMP", nullptr}, {"", "", "both empty"},    {"Form", "", nullptr},
                 {"Form ", "Comp", nullptr}};
    // Matching is exact: a difference in letter case or a trailing blank misses, and an empty name
    // matches only an empty field.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Form) + "/" + c.Component);
        const TTranslateItem* item = file.FindItem(c.Form, c.Component);
        if (!c.Source) {
            EXPECT_EQ(item, nullptr);
        } else {
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->SourceText1, c.Source);
        }
    }
}

TEST(LanguageFileLookups, TranslateByKey) {
    const std::string longName(300, 'n');
    TLanguageFile file;
    // Fields: form, second, component, kind, extra, src1, src2, src3, tr1, tr2, tr3.
    file.LoadFromText(CrLfText({
        ItemCounts({1, 0, 1, 0, 0, 1, 0, 0, 1}),
        "Main",
        "FileMenu.OpenItem",
        "&Open...",
        "\xD6&ffnen...",
        ItemCounts({1, 0, 1, 0, 0, 1, 0, 0, 1}),
        "Main",
        "FileMenu.OpenItem",
        "later",
        "later",
        ItemCounts({1, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1}),
        "Main",
        "Tree",
        "src2",
        "tr2",
        "tr3",
        ItemCounts({1, 0, 1, 0, 0, 0, 1}),
        "Main",
        "Grid",
        "src2 only",
        ItemCounts({1, 0, 1}),
        "Main",
        "Empty",
        ItemCounts({1, 0, 1, 1, 0, 1, 0, 0, 1, 1}),
        "Messages",
        "S-Hello",
        "Message",
        "Hello",
        "Hallo",
        "Hallo 2",
        ItemCounts({1, 0, 1, 1, 0, 1, 0, 0, 0, 1}),
        "Messages",
        "S-Source only",
        "Message",
        "Source",
        "t2",
        ItemCounts({1, 0, 1, 1, 0, 0, 1, 0, 0, 1}),
        "Messages",
        "S-Only two",
        "Message",
        "s2",
        "t2",
        ItemCounts({1, 0, 1, 1, 0, 0, 0, 0, 1}),
        "Messages",
        "S-lower kind",
        "message",
        "nope",
        ItemCounts({1, 0, 1, 1, 0, 0, 0, 0, 1}),
        "Messages",
        "WT-SELECT...",
        "Message",
        "no dots",
        ItemCounts({1, 0, 1, 0, 0, 0, 0, 0, 1}),
        "Form",
        longName.substr(0, 255),
        "cut",
        ItemCounts({1, 0, 1, 0, 0, 0, 0, 0, 1}),
        "Form",
        "\xC4rger",
        "accented",
    }));
    // Form keys fall back from DisplayText1 to DisplayText2 and give "" when both are empty. A
    // message answers with DisplayText1, the translated text or else the source text, so "S-Source
    // only" gives "Source". A key part of 300 "n" finds the component of 255 while 254 "n" miss
    // it, so the key is cut before an exact comparison rather than matched as a prefix.
    const struct {
        std::string Key;
        std::string Text;
    } cases[] = {
        {"", ""},
        {"Main.FileMenu.OpenItem", "\xD6&ffnen..."}, // the first "." splits; the earlier wins
        {"MAIN.FILEMENU.OPENITEM", "\xD6&ffnen..."},
        {"main.filemenu.openitem", "\xD6&ffnen..."},
        {"Main.Tree", "tr2"}, // DisplayText1 empty: DisplayText2
        {"Main.Grid", "src2 only"},
        {"Main.Empty", ""},
        {"Main", ""},         // no ".": a message name
        {"S-HELLO", "Hallo"}, // message: DisplayText1 only
        {"s-hello", "Hallo"},
        {"S-SOURCE ONLY", "Source"},
        {"S-ONLY TWO", ""},            // DisplayText2 is not consulted
        {"S-LOWER KIND", ""},          // Kind must be exactly "Message"
        {"WT-SELECT...", ""},          // a "." makes it a form key
        {"Messages.S-Hello", "Hallo"}, // any kind answers a form key
        {"Form." + longName, "cut"},   // 255 characters after the "." count
        {"Form." + longName.substr(0, 254), ""},
        {"FORM.\xE4rger", ""}, // only a to z change case
        {"FORM.\xC4rger", "accented"},
        {"form.\xC4RGER", "accented"},
        {"FORM.\xE4RGER", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        EXPECT_EQ(file.Translate(c.Key), c.Text);
    }
}

TEST(LanguageFileLookups, DisplayTexts) {
    // DisplayText1 and DisplayText2 each give the translated text when it is not empty and the
    // source text otherwise; with both empty the result is empty.
    const struct {
        const char *Source, *Translated, *Display;
    } cases[] = {{"s", "t", "t"}, {"s", "", "s"}, {"", "t", "t"}, {"", "", ""}};
    for (const auto& c : cases) {
        TTranslateItem item;
        item.SourceText1 = item.SourceText2 = c.Source;
        item.TranslatedText1 = item.TranslatedText2 = c.Translated;
        EXPECT_EQ(item.DisplayText1(), c.Display);
        EXPECT_EQ(item.DisplayText2(), c.Display);
    }
}
