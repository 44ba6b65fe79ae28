// langpack export-po, import-po and stats on real files, with GNU gettext's msgfmt and msgcat
// as the judges of the PO files where they are installed (natively).

#include "langpack/RunProgram.h"
#include "support/LanguageText.h"
#include "translations/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {
// Every kind of text the mapping handles: a message, several lines, quotes, a tab, a backslash
// and a control character, a source that ends in a line break and a translation that does not
// (and the other way round), an untranslated text, one identical to its source, names twice.
const std::string kGerman =
    ":Deutsch\r\n:Anna \"A\" Muster\r\n:\r\n:1\r\n:\r\n:Tahoma,8,0,0\r\n:\r\n:\r\n:\r\n:\r\n"
    ":Ein Paket\r\n:mit zwei Zeilen\r\n: [SETTINGS] \r\n:Decimal=,\r\n" +
    ItemText({{"SetupForm"},
              {},
              {"CopyTemplatesCheck"},
              {},
              {},
              {"Template files"},
              {},
              {},
              {"Vorlagen"}}) +
    ItemText({{"Messages"}, {}, {"S-OK"}, {"Message"}, {}, {"OK"}, {"Cancel"}, {}, {"OK"}}) +
    ItemText({{"Form"},
              {"Other"},
              {"Memo"},
              {"Label"},
              {"Extra", "text"},
              {"Line 1", "Line 2"},
              {"Ends", ""},
              {"Head"},
              {"Zeile \"1\"", "Zeile\t2\\ \x01"},
              {"Endet"},
              {"Kopf", ""}}) +
    ItemText({{"Form"}, {}, {"Memo"}, {}, {}, {"Price"}, {}, {}, {"Preis \x80 \xE4"}});

// Cyrillic texts in code page 1251, which the main font's character set 204 implies.
const std::string kRussian =
    ":\xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\n:\r\n:\r\n:\r\n:\r\n:Tahoma,8,0,204\r\n:\r\n:\r\n:\r\n:\r\n" +
    ItemText({{"SetupForm"}, {}, {"Label1"}, {}, {}, {"Select"}, {}, {}, {"\xC2\xFB\xE1\xEE\xF0"}});

#ifdef _WIN32
// Sets an environment variable of this process with _putenv_s, the Windows counterpart of setenv.
void SetEnv(const char* Name, const char* Value) {
    _putenv_s(Name, Value);
}
#else
// Sets an environment variable; the third argument 1 overwrites any value already set.
void SetEnv(const char* Name, const char* Value) {
    setenv(Name, Value, 1);
}
#endif

// Fixture for the PO commands. Like LangpackTest, it runs langpack with the scratch directory and
// keeps the test's files in FDir.
class PoTest : public ::testing::Test {
  protected:
    // Set before any run so that export writes a fixed PO-Revision-Date, which the full header
    // comparison in the export test depends on.
    void SetUp() override { SetEnv("SOURCE_DATE_EPOCH", "1767225600"); } // 2026-01-01 00:00
    TRunResult Run(const std::vector<std::string>& Args) {
        return RunProgram(LANGPACK_PATH, Args, FScratch / "");
    }
    // The file written, exported to a PO file; the PO file's name.
    std::string Export(const std::string& Name, const std::string& Bytes,
                       std::vector<std::string> Options = {}) {
        // Writes Bytes under Name and exports it to Name with .po appended in FDir. The Options
        // come after the two file names. The checks are EXPECTs, not ASSERTs, so after a failed
        // export the caller still gets the path and goes on.
        WriteBytes(FDir / Name, Bytes);
        const std::string po = FDir / (Name + ".po");
        std::vector<std::string> args{"export-po", FDir / Name, po};
        args.insert(args.end(), Options.begin(), Options.end());
        const TRunResult result = Run(args);
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_EQ(result.Err, "");
        return po;
    }
    TTempDir FDir, FScratch;
};

// Exports a one-item Russian file with --language. Standard output gives the totals with the code
// page implied by the font's character set. The PO file must begin with the explaining comments,
// the header with its X-Langpack font fields and the language-name entry, and end with the item's
// entry.
TEST_F(PoTest, ExportWritesTheWholePoFileAndPrintsTheTotals) {
    WriteBytes(FDir / "de.txt", kRussian);
    const TRunResult result =
        Run({"export-po", FDir / "de.txt", FDir / "ru.po", "--language", "ru_RU"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    // One text, translated and different from its source, so both the untranslated and the
    // identical count are 0.
    EXPECT_EQ(result.Out, "Total: 1 text, 1 translated, 0 untranslated, 0 identical to the "
                          "source (code page 1251)\n");
    EXPECT_EQ(result.Err, "");
    const std::string po = ReadBytes(FDir / "ru.po");
    const std::string head =
        "# de.txt, code page 1251: every text must fit it.\n"
        "# The fonts are the header fields X-Langpack-MainFont (the host's main windows), "
        "-BrowserFont, -EditorFont and -GridFont: name,size,unused,character set.\n"
        "# The character set also decides the code page of every text: 0 Western (1252), 238 "
        "Central European (1250), 204 Cyrillic (1251), 161 Greek (1253), 162 Turkish (1254), 177 "
        "Hebrew (1255), 178 Arabic (1256), 186 Baltic (1257), 163 Vietnamese (1258), 222 Thai "
        "(874).\n"
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Project-Id-Version: de.txt\\n\"\n"
        "\"PO-Revision-Date: 2026-01-01 00:00+0000\\n\"\n"
        "\"Last-Translator: \\n\"\n"
        "\"Language-Team: \xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8"
        "\xD0\xB9\\n\"\n"
        "\"Language: ru_RU\\n\"\n"
        "\"MIME-Version: 1.0\\n\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Content-Transfer-Encoding: 8bit\\n\"\n"
        "\"X-Generator: langpack\\n\"\n"
        "\"X-Langpack-MainFont: Tahoma,8,0,204\\n\"\n"
        "\"X-Langpack-BrowserFont: \\n\"\n"
        "\"X-Langpack-EditorFont: \\n\"\n"
        "\"X-Langpack-GridFont: \\n\"\n"
        "\n"
        "#. The language's name, as the wizard and the host show it (header "
        "line 0).\n"
        "msgctxt \"header:LanguageName\"\n"
        "msgid \"Language name\"\n"
        "msgstr \"\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9\"\n";
    // Compared as a prefix and a suffix, so the entries between them may change without breaking
    // this test.
    EXPECT_EQ(po.substr(0, head.size()), head);
    // The context is FormName.ComponentName:N, where N is the number of the source text;
    // Messages.S-OK:2 elsewhere holds the second source, Cancel. The msgid is the source and the
    // msgstr the translation in UTF-8.
    const std::string tail = "\n"
                             "msgctxt \"SetupForm.Label1:1\"\n"
                             "msgid \"Select\"\n"
                             "msgstr \"\xD0\x92\xD1\x8B\xD0\xB1\xD0\xBE\xD1\x80\"\n";
    ASSERT_GT(po.size(), tail.size());
    EXPECT_EQ(po.substr(po.size() - tail.size()), tail);
}

// A language name with no known code still exports with exit 0, with a warning on standard error
// and an empty Language field in the header.
TEST_F(PoTest, ExportWarnsWhenItKnowsNoLanguageCode) {
    WriteBytes(FDir / "tlh.txt", ":tlhIngan Hol\r\n");
    const TRunResult result = Run({"export-po", FDir / "tlh.txt", FDir / "tlh.po"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "langpack: warning: no language code is known for the language name; "
                          "the PO header's Language stays empty (give --language CODE)\n");
    EXPECT_NE(ReadBytes(FDir / "tlh.po").find("\"Language: \\n\"\n"), std::string::npos);
}

// A round trip through export and import, with the file itself as the template, must give back
// identical bytes. This holds for a scrambled German file, for the same file plain, and for a
// scrambled Russian one. Each output keeps its input's extension, so it is written in the same
// form.
TEST_F(PoTest, ImportWithTheExportedFileAsTemplateGivesItBackByteForByte) {
    for (const auto& [name, bytes] :
         {std::pair<std::string, std::string>{"de.lang", Scrambled(kGerman)},
          {"de.txt", kGerman},
          {"ru.lang", Scrambled(kRussian)}}) {
        SCOPED_TRACE(name);
        const std::string po = Export(name, bytes);
        const std::string out = FDir / ("back-" + name);
        // The template is the file just exported, so every PO entry matches one of its texts.
        const TRunResult result = Run({"import-po", po, FDir / name, out});
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_EQ(result.Err, "");
        EXPECT_EQ(ReadBytes(out), bytes);
    }
}

TEST_F(PoTest, ImportReportsWhatItTookAndWarnsWithLineNumbers) {
    WriteBytes(FDir / "de.txt", kGerman);
    WriteBytes(FDir / "in.po",
               "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
               "msgctxt \"SetupForm.CopyTemplatesCheck:1\"\nmsgid \"Template files\"\n"
               "msgstr \"Mustervorlagen\"\n\n"
               "#, fuzzy\nmsgctxt \"Messages.S-OK:2\"\nmsgid \"Cancel\"\nmsgstr \"Abbruch\"\n\n"
               "msgctxt \"Gone.Away:1\"\nmsgid \"x\"\nmsgstr \"y\"\n");
    const TRunResult result =
        Run({"import-po", FDir / "in.po", FDir / "de.txt", FDir / "out.lang"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "langpack: " + std::string(FDir / "in.po") +
                              ":13: warning: the template has no text \"Gone.Away:1\": passed "
                              "over\n");
    // Only the first entry is taken. The fuzzy one is skipped, so Cancel stays the one
    // untranslated text and OK, translated as OK, the one identical. Replacing Vorlagen leaves
    // both counts as they were.
    EXPECT_EQ(result.Out, "1 entry taken, 1 fuzzy passed over, 1 passed over with a warning "
                          "(code page 1252)\n"
                          "Total: 7 texts, 6 translated, 1 untranslated, 1 identical to the "
                          "source\n");
    std::string expected = kGerman;
    // 8 is the length of "Vorlagen"; out.lang ends in .lang, so the expected bytes are scrambled.
    expected.replace(expected.find("Vorlagen"), 8, "Mustervorlagen");
    EXPECT_EQ(ReadBytes(FDir / "out.lang"), Scrambled(expected));
}

// Parse and encoding errors must give exit code 2, the PO file's path and line, nothing on
// standard output and no out.lang.
TEST_F(PoTest, FailuresNameTheFileTheLineAndTheEntry) {
    WriteBytes(FDir / "de.txt", kGerman);
    WriteBytes(FDir / "ru.txt", kRussian);
    const std::string header =
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    const struct {
        const char* Name;
        std::string Po;
        std::string Template;
        std::string Message; // standard error after "langpack: "
    } cases[] = {
        {"unterminated string", header + "\nmsgctxt \"x\nmsgid \"a\"\nmsgstr \"\"\n", "de.txt",
         "in.po:4: the string has no closing quote"},
        {"character outside the code page",
         header + "\nmsgctxt \"SetupForm.Label1:1\"\nmsgid \"Select\"\nmsgstr \"\xC3\xA4\"\n",
         "ru.txt",
         "in.po:4: the translation of \"SetupForm.Label1:1\": \"\xC3\xA4\" (U+00E4) is not in "
         "code page 1251"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteBytes(FDir / "in.po", c.Po);
        const TRunResult result =
            Run({"import-po", FDir / "in.po", FDir / c.Template, FDir / "out.lang"});
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_EQ(result.Out, "");
        // FDir / "" ends in a separator, so appending the message's "in.po:4" gives the file's
        // full path.
        EXPECT_EQ(result.Err, "langpack: " + std::string(FDir / "") + c.Message + "\n");
        EXPECT_FALSE(std::filesystem::exists(FDir / "out.lang"));
    }

    // Wrong argument counts, options that a command does not take, an unsupported code page, an
    // output equal to the input, and missing inputs: each must fail with 2 before writing
    // anything.
    const struct {
        std::vector<std::string> Args;
        std::string Message; // a part of standard error
    } bad[] = {
        {{"export-po", FDir / "de.txt"}, "export-po takes a language file, a PO file"},
        {{"export-po", FDir / "de.txt", FDir / "x.po", "--codepage", "x"}, "export-po takes"},
        {{"export-po", FDir / "de.txt", FDir / "x.po", "--codepage", "932"},
         "de.txt: code page 932 is not supported (874 and 1250 to 1258 are)"},
        {{"export-po", FDir / "de.txt", FDir / "de.txt"}, "will not write over the input file"},
        {{"import-po", FDir / "in.po", FDir / "de.txt"}, "import-po takes a PO file"},
        {{"import-po", FDir / "in.po", FDir / "de.txt", FDir / "o", "--language", "de"},
         "import-po takes"},
        {{"import-po", FDir / "in.po", FDir / "de.txt", FDir / "de.txt"},
         "will not write over the input file"},
        {{"import-po", FDir / "missing.po", FDir / "de.txt", FDir / "o.lang"}, "cannot read \""},
        {{"stats"}, "stats takes one file and optionally --json"},
        {{"stats", FDir / "missing.lang"}, "cannot read \""},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.Message);
        const TRunResult result = Run(b.Args);
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_EQ(result.Out, "");
        EXPECT_NE(result.Err.find(b.Message), std::string::npos) << result.Err;
    }
    // The refused runs that named de.txt as their output left it intact.
    EXPECT_EQ(ReadBytes(FDir / "de.txt"), kGerman);
}

// Inputs that parse yet could do nothing. A CR-only PO, and a plain file under a .lang name, are
// errors with exit 2. An empty or header-only PO is a warning with exit 3, and the template is
// copied unchanged to the output.
TEST_F(PoTest, InputsThatWouldApplyNothingAreNamedInsteadOfReportingSuccess) {
    WriteBytes(FDir / "de.txt", kGerman);
    // Exports kGerman and turns every LF into CR, so the file has CRs but no LF; its first line
    // already ends in a lone CR.
    std::string crOnly = ReadBytes(Export("de.txt", kGerman));
    for (char& c : crOnly)
        c = c == '\n' ? '\r' : c;
    // Read as scrambled because of its name, this plain text yields neither a language name nor an
    // item.
    WriteBytes(FDir / "plain.lang", kGerman); // not scrambled
    const struct {
        const char* Name;
        std::string Po;
        std::vector<std::string> Args;
        int ExitCode;
        std::string Message; // standard error after "langpack: "
    } cases[] = {
        {"a PO file whose lines end in CR alone",
         crOnly,
         {"import-po", FDir / "in.po", FDir / "de.txt", FDir / "out.txt"},
         2,
         std::string(FDir / "in.po") +
             ":1: a CR that ends no line: lines of a PO file end in LF or CR LF (a CR in a text "
             "is written \\r)"},
        {"an empty PO file",
         "",
         {"import-po", FDir / "in.po", FDir / "de.txt", FDir / "out.txt"},
         3,
         std::string(FDir / "in.po") + ": warning: the PO file has no entries; \"" +
             std::string(FDir / "out.txt") + "\" is the template as it is"},
        {"a PO file of a header alone",
         "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n",
         {"import-po", FDir / "in.po", FDir / "de.txt", FDir / "out.txt"},
         3,
         std::string(FDir / "in.po") + ": warning: the PO file has no entries; \"" +
             std::string(FDir / "out.txt") + "\" is the template as it is"},
        {"a plain language file named .lang to export",
         "",
         {"export-po", FDir / "plain.lang", FDir / "out.po"},
         2,
         std::string(FDir / "plain.lang") +
             ": not a language file: it gives neither a language name nor any item (read as "
             "scrambled, since its name does not end in \".txt\")"},
        {"a plain language file named .lang as the template",
         "",
         {"import-po", FDir / "in.po", FDir / "plain.lang", FDir / "out.txt"},
         2,
         std::string(FDir / "plain.lang") +
             ": not a language file: it gives neither a language name nor any item (read as "
             "scrambled, since its name does not end in \".txt\")"},
        {"a plain language file named .lang to count",
         "",
         {"stats", FDir / "plain.lang"},
         2,
         std::string(FDir / "plain.lang") +
             ": not a language file: it gives neither a language name nor any item (read as "
             "scrambled, since its name does not end in \".txt\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteBytes(FDir / "in.po", c.Po);
        // Removed before each case, so the exists and ReadBytes checks see only this run's output.
        std::filesystem::remove(FDir / "out.txt");
        const TRunResult result = Run(c.Args);
        EXPECT_EQ(result.ExitCode, c.ExitCode);
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err, "langpack: " + c.Message + "\n");
        // Nothing is written on an error; the template itself where there was nothing to take.
        if (c.ExitCode == 3)
            EXPECT_EQ(ReadBytes(FDir / "out.txt"), kGerman);
        else
            EXPECT_FALSE(std::filesystem::exists(FDir / "out.txt"));
        // No case writes a PO file either.
        EXPECT_FALSE(std::filesystem::exists(FDir / "out.po"));
    }
}

// A font whose character set implies code page 932 is refused at the line of its entry. Then 25
// unmatched entries check how names are escaped and how many warnings get printed.
TEST_F(PoTest, MessagesNameThePoLineAndStayOneLineEach) {
    WriteBytes(FDir / "de.txt", kGerman);
    const std::string po = FDir / "in.po";
    const std::string header =
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    // A character set that the PO file sets is the PO file's fault, at its line.
    WriteBytes(po, header + "\nmsgctxt \"header:MainFont\"\nmsgid \"Font of the main windows\"\n"
                            "msgstr \"Gothic,9,0,128\"\n");
    TRunResult result = Run({"import-po", po, FDir / "de.txt", FDir / "out.txt"});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Err, "langpack: " + po +
                              ":4: the translation of \"header:MainFont\": code page 932 is not "
                              "supported (874 and 1250 to 1258 are); the fonts' character set "
                              "implies it\n");

    // Tabs, line breaks and bytes that are no text are escaped; after 20 warnings, a count.
    std::string entries = header + "\nmsgctxt \"Gone\\tAway\\n\\001\"\nmsgid \"x\"\nmsgstr \"y\"\n";
    // Adds 24 more unmatched entries to the first one: 25 warnings in all.
    for (int i = 0; i < 24; ++i)
        entries += "\nmsgctxt \"Gone " + std::to_string(i) + "\"\nmsgid \"x\"\nmsgstr \"y\"\n";
    WriteBytes(po, entries);
    result = Run({"import-po", po, FDir / "de.txt", FDir / "out.txt"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    std::string expected = "langpack: " + po +
                           ":4: warning: the template has no text \"Gone\\tAway\\n\\x01\": passed "
                           "over\n";
    for (int i = 0; i < 19; ++i)
        expected += "langpack: " + po + ":" + std::to_string(8 + 4 * i) +
                    ": warning: the template has no text \"Gone " + std::to_string(i) +
                    "\": passed over\n";
    // 25 warnings minus the 20 shown leaves 5 for the count line, which names no line number.
    expected += "langpack: " + po + ": warning: 5 more warnings not shown\n";
    EXPECT_EQ(result.Err, expected);
    // Only the first line of standard output is compared; no entry matched, so nothing is taken.
    EXPECT_EQ(result.Out.substr(0, result.Out.find('\n')),
              "0 entries taken, 0 fuzzy passed over, 25 passed over with a warning (code page "
              "1252)");
}

TEST_F(PoTest, StatsCountTextsPerFormAndInTotal) {
    WriteBytes(FDir / "de.lang", Scrambled(kGerman));
    const TRunResult text = Run({"stats", FDir / "de.lang"});
    EXPECT_EQ(text.ExitCode, 0) << text.Err;
    EXPECT_EQ(text.Err, "");
    EXPECT_EQ(text.Out,
              "SetupForm: 1 text, 1 translated, 0 untranslated, 0 identical to the source\n"
              "Messages: 2 texts, 1 translated, 1 untranslated, 1 identical to the source\n"
              "Form: 4 texts, 4 translated, 0 untranslated, 0 identical to the source\n"
              "Total: 7 texts, 6 translated, 1 untranslated, 1 identical to the source\n");
    // --json puts the same counts into a forms array and a total object.
    const TRunResult json = Run({"stats", "--json", FDir / "de.lang"});
    EXPECT_EQ(json.ExitCode, 0) << json.Err;
    EXPECT_EQ(json.Out, "{\n"
                        "  \"forms\": [\n"
                        "    {\"form\": \"SetupForm\", \"texts\": 1, \"translated\": 1, "
                        "\"untranslated\": 0, \"identical\": 0},\n"
                        "    {\"form\": \"Messages\", \"texts\": 2, \"translated\": 1, "
                        "\"untranslated\": 1, \"identical\": 1},\n"
                        "    {\"form\": \"Form\", \"texts\": 4, \"translated\": 4, "
                        "\"untranslated\": 0, \"identical\": 0}\n"
                        "  ],\n"
                        "  \"total\": {\"texts\": 7, \"translated\": 6, \"untranslated\": 1, "
                        "\"identical\": 1}\n"
                        "}\n");
}

// check on a folder whose setup.ini gives DataDir=data, with German.lang in it, prints the
// translation totals as one info line. The JSON form carries the same sentence as its single
// finding.
TEST_F(PoTest, CheckAddsTheTotalsAsOneInformationLine) {
    // The Translations section gives each of these keys a value; the expected outputs contain no
    // finding about them.
    const std::string translations = "[Translations]\r\nMANUAL=a\r\nTEMPLATES=b\r\nREPORTS=c\r\n"
                                     "PREFERENCES=d\r\nPREFSETS=e\r\nLANGUAGE=f\r\nAUTHOR=g\r\n"
                                     "PATHLABEL=h\r\nITEMSLABEL=i\r\nSELDIR=j\r\nDONE=k\r\n"
                                     "COPY=l\r\nSELECTALL=m\r\nCANCELRUN=n\r\n"
                                     "RUNTAKENBACK=o\r\nRUNNOTTAKENBACK=p\r\n"
                                     "PROGRAMSRUNNING=q\r\nPROGRAMSNOTCLOSED=r\r\n"
                                     "STARTAGAIN=s\r\n";
    WriteBytes(FDir / "setup.ini", "[Setup]\r\nDataDir=data\r\n" + translations);
    std::filesystem::create_directory(FDir / "data");
    WriteBytes(FDir / "data/German.lang", Scrambled(kGerman));
    const TRunResult result = Run({"check", FDir / "."});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "info: The language file has 7 texts, 6 translated, 1 untranslated, "
                          "1 identical to the source.\n");
    const TRunResult json = Run({"check", "--json", FDir / "."});
    EXPECT_EQ(json.ExitCode, 0) << json.Err;
    EXPECT_EQ(json.Out, "{\n"
                        "  \"languageFile\": \"German.lang\",\n"
                        "  \"errors\": 0,\n"
                        "  \"warnings\": 0,\n"
                        "  \"findings\": [\n"
                        "    {\"severity\": \"info\", \"check\": \"translation\", \"text\": \"The "
                        "language file has 7 texts, 6 translated, 1 untranslated, 1 identical to "
                        "the source.\"}\n"
                        "  ]\n"
                        "}\n");
}

TEST_F(PoTest, ShowAndCheckPrintTextsInTheLanguagesCodePageAsTheExportDoes) {
    // Greek in code page 1253, which the font's character set 161 implies; the font's name is
    // a Greek letter and its size no number, so that check quotes it.
    const std::string greek = ":\xC5\xEB\xEB\xE7\xED\xE9\xEA\xDC\r\n:\r\n:\r\n:\r\n:\r\n"
                              ":\xD3,x,0,161\r\n";
    const std::string utf8Name = "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC";
    const std::string asWestern =
        "\xC3\x85\xC3\xAB\xC3\xAB\xC3\xA7\xC3\xAD\xC3\xA9\xC3\xAA\xC3\x9C"; // as 1252
    // setup.ini and data/el.lang give check a folder to examine; show reads the .lang file
    // directly.
    WriteBytes(FDir / "setup.ini", "[Setup]\r\nDataDir=data\r\n[Translations]\r\nMANUAL=a\r\n");
    std::filesystem::create_directory(FDir / "data");
    WriteBytes(FDir / "data/el.lang", Scrambled(greek));
    // Each expected line is the name or the font in UTF-8, converted from the code page the font
    // implies. With --codepage 1252 the conversion follows 1252 instead. The option is given
    // before the folder for check and after the file for show.
    const struct {
        std::vector<std::string> Args;
        std::string Line; // a whole line of standard output
    } cases[] = {
        {{"show", FDir / "data/el.lang"}, "LanguageName: " + utf8Name + "\n"},
        {{"show", "--json", FDir / "data/el.lang"},
         "    \"LanguageName\": \"" + utf8Name + "\",\n"},
        {{"show", FDir / "data/el.lang", "--codepage", "1252"},
         "LanguageName: " + asWestern + "\n"},
        {{"check", FDir / "."},
         "warning: MainFont \"\xCE\xA3,x,0,161\": the size \"x\" is no number (a font name with "
         "a blank needs double quotes).\n"},
        {{"check", "--codepage", "1252", FDir / "."},
         "warning: MainFont \"\xC3\x93,x,0,161\": the size \"x\" is no number (a font name with "
         "a blank needs double quotes).\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        const TRunResult result = Run(c.Args);
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        // The leading newline lets a match begin only at a line start, and each expected line ends
        // in a newline, so it must be a whole line of output.
        EXPECT_NE(("\n" + result.Out).find("\n" + c.Line), std::string::npos) << result.Out;
    }
    // An unsupported code page makes check fail with 2. Unlike the export-po message, this one
    // names no file.
    const TRunResult bad = Run({"check", "--codepage", "932", FDir / "."});
    EXPECT_EQ(bad.ExitCode, 2);
    EXPECT_EQ(bad.Err, "langpack: code page 932 is not supported (874 and 1250 to 1258 are)\n");
}

#if defined(MSGFMT_PATH) && defined(MSGCAT_PATH) && defined(MSGATTRIB_PATH) &&                     \
    defined(MSGMERGE_PATH)
// msgfmt --check: the exit code and every message it prints.
TRunResult Msgfmt(const std::string& Po, const std::string& Scratch) {
    // Writes the compiled catalogue to /dev/null, so only the exit code and the messages count.
    return RunProgram(MSGFMT_PATH, {"--check", "-o", "/dev/null", Po}, Scratch);
}

// Every export must pass msgfmt --check without a message, including an empty file and a Russian
// file exported as code page 1253.
TEST_F(PoTest, MsgfmtAcceptsEveryExportedFile) {
    const struct {
        const char* Name;
        std::string Bytes;
        std::vector<std::string> Options;
    } files[] = {
        {"de.lang", Scrambled(kGerman), {}},
        {"ru.txt", kRussian, {}},
        {"ru-as-greek.txt", kRussian, {"--codepage", "1253", "--language", "el"}},
        {"empty.txt", "", {"--language", "de"}},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.Name);
        const std::string po = Export(f.Name, f.Bytes, f.Options);
        const TRunResult result = Msgfmt(po, FScratch / "");
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_EQ(result.Out + result.Err, "");
    }
}

// Each PO goes both to msgfmt and to import-po. A message without "warning" marks a PO that both
// must refuse, and import-po then exits 2 and writes nothing. Otherwise both accept, and the
// output equals kGerman because every entry repeats the template's Vorlagen.
TEST_F(PoTest, ImportRefusesExactlyWhatMsgfmtRefuses) {
    WriteBytes(FDir / "de.txt", kGerman);
    const std::string header =
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    const std::string entry =
        "msgctxt \"SetupForm.CopyTemplatesCheck:1\"\nmsgid \"Template files\"\n";
    const struct {
        const char* Name;
        std::string Po;
        std::string Message; // standard error after "langpack: IN.po:"; empty: taken
    } cases[] = {
        {"a translation that adds a final line break", header + entry + "msgstr \"Vorlagen\\n\"\n",
         "6: 'msgid' and 'msgstr' entries do not both end with '\\n'"},
        {"a translation of line breaks alone", header + entry + "msgstr \"\\n\\n\"\n",
         "6: 'msgid' and 'msgstr' entries do not both begin with '\\n'"},
        {"an escape sequence that gettext does not know",
         header + entry + "msgstr \"Vorlagen\\?\"\n", "6:18: unknown escape sequence \\?"},
        {"a translation that is no UTF-8", header + entry + "msgstr \"Vorl\xE4gen\"\n",
         "6:13: no valid UTF-8"},
        {"an obsolete entry that is no UTF-8",
         header + entry + "msgstr \"Vorlagen\"\n\n#~ msgid \"x\"\n#~ msgstr \"\xE4\"\n",
         "9:12: no valid UTF-8"},
        {"a translation that adds a placeholder of the host's Format",
         header + "#, object-pascal-format\n" + entry + "msgstr \"Vorlagen %s\"\n",
         "7: a format directive for argument 0, as in 'msgstr', doesn't exist in 'msgid'"},
        {"a comment that is no UTF-8", header + "# \xE4\n" + entry + "msgstr \"Vorlagen\"\n", ""},
        {"the charset written UTF8",
         "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF8\\n\"\n\n" + entry +
             "msgstr \"Vorlagen\"\n",
         ""},
        {"a comment after a string", header + entry + "msgstr \"Vorlagen\" # checked\n", ""},
        {"a header without Content-Type",
         "msgid \"\"\nmsgstr \"Language: de\\n\"\n\n" + entry + "msgstr \"Vorlagen\"\n",
         "1: warning: the header gives no charset: read as UTF-8"},
    };
    // Columns count from 1 on the msgstr line. In msgstr "Vorlagen\?" the quote is column 8, the
    // backslash 17 and the ? 18. In msgstr "Vorl followed by the byte, that byte is column 13.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string po = FDir / "in.po";
        WriteBytes(po, c.Po);
        std::filesystem::remove(FDir / "out.txt");
        const bool refused = !c.Message.empty() && c.Message.find("warning") == std::string::npos;
        // msgfmt must refuse exactly the cases that langpack refuses.
        EXPECT_EQ(Msgfmt(po, FScratch / "").ExitCode != 0, refused);
        const TRunResult result = Run({"import-po", po, FDir / "de.txt", FDir / "out.txt"});
        EXPECT_EQ(result.ExitCode, refused ? 2 : 0);
        EXPECT_EQ(result.Err, c.Message.empty() ? "" : "langpack: " + po + ":" + c.Message + "\n");
        // out.txt is removed before each case, so a refused import must leave none.
        EXPECT_EQ(std::filesystem::exists(FDir / "out.txt"), !refused);
        if (!refused) {
            EXPECT_EQ(ReadBytes(FDir / "out.txt"), kGerman);
        }
    }
}

// A Russian export passes msgattrib --untranslated with no output, so header entries such as the
// language name count as translated. Three imports then set MainFont. A translated label, in an
// entry or in a header field, is no font descriptor, so the template's font stays with a warning.
// A real descriptor in the header field replaces it.
TEST_F(PoTest, HeaderValuesNeitherCountAsUntranslatedNorTakeTranslatedLabelsAsFonts) {
    // Every text translated: the translation tools count nothing as untranslated.
    const std::string po = Export("ru.txt", kRussian);
    const TRunResult untranslated =
        RunProgram(MSGATTRIB_PATH, {"--untranslated", po}, FScratch / "");
    EXPECT_EQ(untranslated.ExitCode, 0) << untranslated.Err;
    EXPECT_EQ(untranslated.Out, "");

    // A font label translated in a PO file of an earlier export, and fonts in the header.
    const std::string header = "msgid \"\"\nmsgstr \"\"\n"
                               "\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    const struct {
        const char* Name;
        std::string Po;
        std::string Font;    // header line 5 of the result
        std::string Message; // standard error after "langpack: IN.po:"
    } cases[] = {
        {"a translated label",
         header + "\nmsgctxt \"header:MainFont\"\nmsgid \"Font of the main windows\"\n"
                  "msgstr \"Schrift der Hauptfenster\"\n",
         ":Tahoma,8,0,204",
         "5: warning: the translation of \"header:MainFont\" is no font descriptor "
         "(name,size,unused,character set): the template's font stays"},
        {"a label in the header field", header + "\"X-Langpack-MainFont: Hauptfenster\\n\"\n",
         ":Tahoma,8,0,204",
         "1: warning: the header field X-Langpack-MainFont is no font descriptor "
         "(name,size,unused,character set): the template's font stays"},
        {"a font in the header field", header + "\"X-Langpack-MainFont: Arial,9,0,204\\n\"\n",
         ":Arial,9,0,204", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every PO ends with the Label1 entry emptied, so each output also loses that item's
        // translation.
        WriteBytes(FDir / "in.po",
                   c.Po + "\nmsgctxt \"SetupForm.Label1:1\"\nmsgid \"Select\"\nmsgstr \"\"\n");
        const TRunResult result =
            Run({"import-po", FDir / "in.po", FDir / "ru.txt", FDir / "out.txt"});
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_EQ(result.Err, c.Message.empty() ? ""
                                                : "langpack: " + std::string(FDir / "in.po") + ":" +
                                                      c.Message + "\n");
        // 15 is the length of ":Tahoma,8,0,204". The second replace drops the 5 translation bytes
        // and their CR LF, 7 bytes in all, and the item's 24-byte || line changes along with it.
        std::string expected = kRussian;
        expected.replace(expected.find(":Tahoma,8,0,204"), 15, c.Font);
        expected.replace(expected.find("\xC2\xFB\xE1\xEE\xF0\r\n"), 7, "");
        expected.replace(expected.find("||0100010000010000010000"), 24, "||0100010000010000000000");
        EXPECT_EQ(ReadBytes(FDir / "out.txt"), expected);
    }
}

// Texts with placeholders are flagged object-pascal-format so that msgfmt compares them with the
// translation: the Copy text is flagged, "100% done" is not. Dropping " von %d" removes argument
// 2, counting %s as 0, and both msgfmt and import-po refuse the result.
TEST_F(PoTest, PlaceholdersAreMarkedSoThatMsgfmtRefusesATranslationThatDropsOne) {
    const std::string text =
        ":Deutsch\r\n" +
        ItemText({{"Progress"},
                  {},
                  {"Copy"},
                  {},
                  {},
                  {"Copying %s (%d of %d)"},
                  {},
                  {},
                  {"Kopiere %s (%d von %d)"}}) +
        ItemText({{"Progress"}, {}, {"Done"}, {}, {}, {"100% done"}, {}, {}, {"Fertig"}});
    const std::string po = Export("de.txt", text);
    const std::string exported = ReadBytes(po);
    EXPECT_NE(exported.find("#, object-pascal-format\nmsgctxt \"Progress.Copy:1\"\n"),
              std::string::npos);
    EXPECT_EQ(exported.find("#, object-pascal-format\nmsgctxt \"Progress.Done:1\"\n"),
              std::string::npos); // "% d" is no directive: a text, not a format
    EXPECT_EQ(Msgfmt(po, FScratch / "").ExitCode, 0);

    std::string dropped = exported;
    // 7 is the length of " von %d".
    dropped.replace(dropped.find(" von %d"), 7, "");
    WriteBytes(po, dropped);
    const TRunResult judged = Msgfmt(po, FScratch / "");
    EXPECT_NE(judged.ExitCode, 0);
    EXPECT_NE(judged.Err.find("for argument 2 doesn't exist in 'msgstr'"), std::string::npos)
        << judged.Err;
    const TRunResult result = Run({"import-po", po, FDir / "de.txt", FDir / "out.txt"});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_NE(result.Err.find(": a format directive for argument 2 doesn't exist in 'msgstr'\n"),
              std::string::npos)
        << result.Err;
    // The refused import writes no output.
    EXPECT_FALSE(std::filesystem::exists(FDir / "out.txt"));
}

TEST_F(PoTest, ATemplateForMsginitAndMsgmergeKeepsEveryTranslationOnItsItem) {
    // Builds one item of form F and component Btn with a single source and translation line.
    const auto button = [](const std::string& Source, const std::string& Translation) {
        return ItemText({{"F"}, {}, {"Btn"}, {}, {}, {Source}, {}, {}, {Translation}});
    };
    const std::string old =
        ":Deutsch\r\n" + button("OK", "OK") + button("Next", "Weiter") + button("Done", "Fertig");
    // The old PO gives three buttons their German translations and the language name Deutsch.
    const std::string oldPo = Export("de.txt", old);
    // The host's new version: one button more, before the others of that name, untranslated.
    const std::string changed = ":English\r\n" + button("Help", "") + button("OK", "") +
                                button("Next", "") + button("Done", "");
    WriteBytes(FDir / "en.txt", changed);
    const std::string pot = FDir / "new.pot";
    // export-pot writes a template with no translations, which msgfmt accepts and in which
    // msgattrib --translated finds nothing.
    TRunResult result = Run({"export-pot", FDir / "en.txt", pot});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(Msgfmt(pot, FScratch / "").ExitCode, 0);
    const TRunResult untranslated =
        RunProgram(MSGATTRIB_PATH, {"--translated", pot}, FScratch / "");
    EXPECT_EQ(untranslated.Out, ""); // no translation in it

    const std::string merged = FDir / "merged.po";
    // msgmerge combines the old PO with the new template into merged.po.
    const TRunResult merging =
        RunProgram(MSGMERGE_PATH, {"--quiet", "-o", merged, oldPo, pot}, FScratch / "");
    ASSERT_EQ(merging.ExitCode, 0) << merging.Err;
    result = Run({"import-po", merged, FDir / "en.txt", FDir / "out.txt"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    // Each old translation lands on its own button, Help stays untranslated, and the language name
    // Deutsch from the PO replaces English.
    std::string expected = ":Deutsch\r\n" + button("Help", "") + button("OK", "OK") +
                           button("Next", "Weiter") + button("Done", "Fertig");
    EXPECT_EQ(ReadBytes(FDir / "out.txt"), expected);
}

// A dash as the output sends exactly the bytes of the file export to standard output, with nothing
// on standard error.
TEST_F(PoTest, ExportToADashWritesThePoFileAloneToStandardOutput) {
    const std::string po = Export("de.txt", kGerman);
    const TRunResult result = Run({"export-po", FDir / "de.txt", "-"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out, ReadBytes(po));
    // Checked relative to the test's working directory: no file named "-" may appear.
    EXPECT_FALSE(std::filesystem::exists("-"));
}

// msgcat rewraps the PO at 20 columns and without wrapping. Both results differ from the export,
// yet must import to the original scrambled bytes, because wrapped string pieces are joined again.
TEST_F(PoTest, FileReformattedByMsgcatImportsToTheSameLanguageFile) {
    const std::string po = Export("de.lang", Scrambled(kGerman));
    for (const char* width : {"--width=20", "--no-wrap"}) {
        SCOPED_TRACE(width);
        const std::string cat = FDir / "cat.po";
        const TRunResult catted = RunProgram(MSGCAT_PATH, {width, "-o", cat, po}, FScratch / "");
        ASSERT_EQ(catted.ExitCode, 0) << catted.Err;
        EXPECT_NE(ReadBytes(cat), ReadBytes(po));
        const TRunResult result = Run({"import-po", cat, FDir / "de.lang", FDir / "out.lang"});
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_EQ(result.Err, "");
        EXPECT_EQ(ReadBytes(FDir / "out.lang"), Scrambled(kGerman));
    }
}

// A PO as a translation tool might leave it: CR LF line ends, other header values, previous-msgid
// comments, strings split over several lines, and obsolete entries. msgfmt accepts it, and import
// takes only the two live entries.
TEST_F(PoTest, WrappedObsoleteAndPreviousEntriesImport) {
    WriteBytes(FDir / "de.txt", kGerman);
    const std::string po = FDir / "edited.po";
    WriteBytes(po, "# Edited in a translation tool.\r\n"
                   "msgid \"\"\r\n"
                   "msgstr \"\"\r\n"
                   "\"Project-Id-Version: de.txt\\n\"\r\n"
                   "\"PO-Revision-Date: 2026-01-02 10:00+0100\\n\"\r\n"
                   "\"Last-Translator: Bea\\n\"\r\n"
                   "\"Language-Team: German\\n\"\r\n"
                   "\"Language: de\\n\"\r\n"
                   "\"MIME-Version: 1.0\\n\"\r\n"
                   "\"Content-Type: text/plain; charset=UTF-8\\n\"\r\n"
                   "\"Content-Transfer-Encoding: 8bit\\n\"\r\n"
                   "\r\n"
                   "#. A message.\r\n"
                   "#| msgctxt \"Messages.S-OK:2\"\r\n"
                   "#| msgid \"Abort\"\r\n"
                   "msgctxt \"Messages.S-OK:2\"\r\n"
                   "msgid \"Cancel\"\r\n"
                   "msgstr \"\"\r\n"
                   "\"Ab\"\r\n"
                   "\"brechen\"\r\n"
                   "\r\n"
                   "msgctxt \"Form.Memo:1\"\r\n"
                   "msgid \"\"\r\n"
                   "\"Line 1\\n\"\r\n"
                   "\"Line 2\"\r\n"
                   "msgstr \"\"\r\n"
                   "\"Erste \"\r\n"
                   "\"Zeile\\n\"\r\n"
                   "\"Zweite Zeile\\n\"\r\n"
                   "\"Dritte Zeile\"\r\n"
                   "\r\n"
                   "#~ msgctxt \"Form.Memo:2\"\r\n"
                   "#~ msgid \"Ends\"\r\n"
                   "#~ msgstr \"Schluss\"\r\n"
                   "\r\n"
                   "#~| msgid \"Old\"\r\n"
                   "#~ msgid \"Gone\"\r\n"
                   "#~ msgstr \"Weg\"\r\n");
    const TRunResult judged = Msgfmt(po, FScratch / "");
    EXPECT_EQ(judged.ExitCode, 0) << judged.Err;
    EXPECT_EQ(judged.Out + judged.Err, "");

    const TRunResult result = Run({"import-po", po, FDir / "de.txt", FDir / "out.txt"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    std::string expected = kGerman;
    // The Messages item's || line changes as its second translation is filled. The insert goes
    // after the 12 bytes of "Cancel" CR LF "OK" CR LF, so Abbrechen becomes that item's second
    // translation.
    expected.replace(expected.find("||0100010100010100010000\r\nMessages"), 24,
                     "||0100010100010100010100");
    expected.insert(expected.find("Cancel\r\nOK\r\n") + 12, "Abbrechen\r\n");
    // The Memo item's opening lines up to its first translation. The three-line msgstr replaces
    // the template's two lines, and the || line changes with it. The obsolete Form.Memo:2 entry
    // has no effect, so Endet, which follows this prefix, stays.
    const std::string memo = "||0101010102020201020102\r\nForm\r\nOther\r\nMemo\r\nLabel\r\n"
                             "Extra\r\ntext\r\nLine 1\r\nLine 2\r\nEnds\r\n\r\nHead\r\n"
                             "Zeile \"1\"\r\nZeile\t2\\ \x01\r\n";
    ASSERT_NE(expected.find(memo), std::string::npos);
    expected.replace(expected.find(memo), memo.size(),
                     "||0101010102020201030102\r\nForm\r\nOther\r\nMemo\r\nLabel\r\nExtra\r\n"
                     "text\r\nLine 1\r\nLine 2\r\nEnds\r\n\r\nHead\r\nErste Zeile\r\n"
                     "Zweite Zeile\r\nDritte Zeile\r\n");
    EXPECT_EQ(ReadBytes(FDir / "out.txt"), expected);
}
#endif
} // namespace
