/*
 * Runs the built langpack program as a child process and judges it only by its exit code, its
 * standard output and error, and the bytes it leaves on disk. Each test writes its inputs into
 * FDir with WriteBytes, calls Run, and reads the results back with ReadBytes or
 * TLanguageFile::LoadFromFile. ItemTexts flattens a loaded file into a vector of strings so that
 * two loads compare with one EXPECT_EQ. The cases cover the scramble and unscramble round trip,
 * the refusal to write over the input, argument and file errors with exit code 2, the help text,
 * and the show command in text and JSON. On POSIX systems a final test cuts a write short with a
 * file size limit.
 */
#include "langpack/RunProgram.h"
#include "support/LanguageText.h"
#include "translations/TestFiles.h"
#include "translations/Translations.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace {
// Over 256 bytes, with a lone CR, a lone LF and a NUL, so that the key's period and every
// byte value pass through.
const std::string kPlain =
    ":Fran\xE7"
    "ais\r\n:Ann\r:two\n:1\r\n" +
    std::string(300, 'x') + "\r\n" +
    ItemText({{"SetupForm"}, {}, {"Label1"}, {}, {}, {"Select"}, {}, {}, {}, {"W\xE4hlen"}}) +
    std::string("\0after the end\xFF", 15);

// Fixture for every test here; gtest makes a new instance for each test, so each test gets its own
// FDir and FScratch objects.
class LangpackTest : public ::testing::Test {
  protected:
    // Starts LANGPACK_PATH with the given arguments and hands every run the scratch directory,
    // kept apart from FDir, where the inputs and outputs live.
    TRunResult Run(const std::vector<std::string>& Args) {
        return RunProgram(LANGPACK_PATH, Args, FScratch / "");
    }
    // FDir holds the files a test writes and reads; FScratch is only passed to each run of the
    // program.
    TTempDir FDir, FScratch;
};

// Collects the first three header texts, then HeaderSwitch3 as "on" or "off", then five fields of
// each item in order. Two loads compare equal only when all of these agree. For kPlain this gives
// nine strings, and the item's tenth ItemText field arrives as TranslatedText2.
std::vector<std::string> ItemTexts(const TLanguageFile& File) {
    std::vector<std::string> texts{File.LanguageName, File.Author, File.HeaderText2,
                                   File.HeaderSwitch3 ? "on" : "off"};
    // Count() items, each adding FormName, ComponentName, SourceText1, TranslatedText1 and
    // TranslatedText2; emplace_back builds a std::string from each view.
    for (int i = 0; i < File.Count(); ++i)
        for (const std::string_view field :
             {File.Items(i).FormName, File.Items(i).ComponentName, File.Items(i).SourceText1,
              File.Items(i).TranslatedText1, File.Items(i).TranslatedText2})
            texts.emplace_back(field);
    return texts;
}
} // namespace

// Scrambles kPlain, then checks three things: the result has the same length but other bytes;
// loading the .txt and the .lang file gives the same texts; unscrambling restores every byte.
TEST_F(LangpackTest, ScrambleAndUnscrambleAreExactInverses) {
    const std::string plain = FDir / "de.txt", scrambled = FDir / "de.lang",
                      back = FDir / "back.txt";
    WriteBytes(plain, kPlain);

    const TRunResult scramble = Run({"scramble", plain, scrambled});
    EXPECT_EQ(scramble.ExitCode, 0) << scramble.Err;
    // A successful scramble prints nothing on either stream.
    EXPECT_EQ(scramble.Out + scramble.Err, "");
    EXPECT_NE(ReadBytes(scrambled), kPlain);
    // Scrambling keeps the length byte for byte, so only the values change.
    EXPECT_EQ(ReadBytes(scrambled).size(), kPlain.size());

    TLanguageFile fromPlain, fromScrambled;
    ASSERT_TRUE(fromPlain.LoadFromFile(plain));
    ASSERT_TRUE(fromScrambled.LoadFromFile(scrambled));
    // Equal texts from both loads show that the loader undid the scrambling before parsing the
    // lines.
    EXPECT_EQ(ItemTexts(fromScrambled), ItemTexts(fromPlain));
    // The lone CR after Ann and the lone LF after two each end a header line here, and the line
    // ":1" reads as HeaderSwitch3 on.
    EXPECT_EQ(ItemTexts(fromScrambled),
              std::vector<std::string>({"Fran\xE7"
                                        "ais",
                                        "Ann", "two", "on", "SetupForm", "Label1", "Select", "",
                                        "W\xE4hlen"}));

    const TRunResult unscramble = Run({"unscramble", scrambled, back});
    EXPECT_EQ(unscramble.ExitCode, 0) << unscramble.Err;
    // Unscrambling must reproduce kPlain exactly, including the NUL and the bytes after it.
    EXPECT_EQ(ReadBytes(back), kPlain);
}

// Each spelling of the input's path must be recognised as the input itself: through a subdirectory
// and "..", through ".", and on POSIX a hard link.
TEST_F(LangpackTest, RefusesToWriteOverItsInput) {
    std::filesystem::create_directory(FDir / "sub");
    const std::string input = FDir / "de.txt";
    WriteBytes(input, kPlain);
    std::vector<std::string> sameFile = {input, FDir / "sub/../de.txt", FDir / "./de.txt"};
#ifndef _WIN32
    // A hard link has its own name but is the same file, so comparing path strings alone would not
    // catch it.
    std::filesystem::create_hard_link(input, FDir / "link.txt");
    sameFile.push_back(FDir / "link.txt");
#endif
    // Both commands against three or four outputs: six runs on Windows, eight elsewhere.
    for (const char* command : {"scramble", "unscramble"}) {
        for (const auto& output : sameFile) {
            const TRunResult result = Run({command, input, output});
            EXPECT_EQ(result.ExitCode, 2) << command << " " << output;
            EXPECT_NE(result.Err.find("will not write over the input file"), std::string::npos);
            // Checked after every run, so a single run that wrote before refusing shows up at
            // once.
            EXPECT_EQ(ReadBytes(input), kPlain);
        }
    }
}

// Every case must exit with 2, print nothing on standard output and start standard error with
// "langpack: ".
TEST_F(LangpackTest, BadArgumentsAndUnreadableFilesExitWith2) {
    const std::string input = FDir / "de.txt";
    WriteBytes(input, kPlain);
    std::filesystem::create_directory(FDir / "folder.lang");
    const struct {
        std::vector<std::string> Args;
        const char* Message; // a part of the message on standard error
    } cases[] = {
        {{}, "no command given"},
        {{"pack", input, FDir / "out.lang"}, "unknown command \"pack\""},
        {{"scramble", input}, "scramble takes an input and an output file"},
        {{"unscramble", input, FDir / "a", FDir / "b"}, "takes an input and an output file"},
        {{"show"}, "show takes one file"},
        {{"show", "--json"}, "show takes one file"},
        {{"show", input, input}, "show takes one file"},
        {{"scramble", FDir / "missing.txt", FDir / "out.lang"}, "cannot read \""},
        {{"show", FDir / "missing.lang"}, "cannot read \""},
        {{"show", "--json", FDir / "folder.lang"}, "cannot read \""},
        {{"scramble", input, FDir / "no-folder/out.lang"}, "cannot write \""},
    };
    for (const auto& c : cases) {
        // Joins the arguments with blanks so that a failing case names its command line in the
        // gtest output.
        std::string trace;
        for (const auto& arg : c.Args)
            trace += arg + " ";
        SCOPED_TRACE(trace);
        const TRunResult result = Run(c.Args);
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_EQ(result.Out, "");
        // rfind from position 0 can match only at the start, so this checks a prefix.
        EXPECT_EQ(result.Err.rfind("langpack: ", 0), 0u) << result.Err;
        EXPECT_NE(result.Err.find(c.Message), std::string::npos) << result.Err;
    }
    // Neither the unknown command "pack" nor the scramble of a missing input may create out.lang.
    EXPECT_FALSE(std::filesystem::exists(FDir / "out.lang"));
}

TEST_F(LangpackTest, HelpGoesToStandardOutput) {
    // Both spellings print the usage to standard output with exit code 0, unlike the argument
    // errors above, which go to standard error.
    for (const char* option : {"--help", "-h"}) {
        const TRunResult result = Run({option});
        EXPECT_EQ(result.ExitCode, 0);
        EXPECT_EQ(result.Out.rfind("Usage:\n  langpack scramble IN.txt OUT.lang", 0), 0u);
        EXPECT_EQ(result.Err, "");
    }
}

// Builds a language file by hand, scrambles it in place with ApplyKeystream and stores it under a
// .lang name, so show reads it as scrambled.
TEST_F(LangpackTest, ShowListsHeaderBlocksAndItems) {
    const std::string name = FDir / "fr.lang";
    // As the expected output shows, the first ten lines give the header fields, the next two the
    // description, and the line after " [SETTINGS] " the settings. Each || line opens an item.
    std::string text = ":Fran\xE7"
                       "ais\r\n:Ann \"Q\" \\\tB\x01\r\n:\r\n:1\r\n:\r\n:Tahoma,8,0,0\r\n"
                       ":\r\n:\r\n:\r\n:\r\n:Line 1\r\n:Line 2\r\n: [SETTINGS] \r\n:X=1\r\n\r\n"
                       "||0100010100010000010002\r\nMessages\r\nS-OK\r\nMessage\r\nOK\r\n"
                       "D'accord \x80\r\nA\r\nB\r\n||01\r\nSecond\r\n";
    ApplyKeystream(text);
    WriteBytes(name, text);

    const TRunResult shown = Run({"show", name});
    EXPECT_EQ(shown.ExitCode, 0) << shown.Err;
    EXPECT_EQ(shown.Err, "");
    // Continuation lines are indented to the width of their label: 13 spaces for "Description: "
    // and 19 for "  TranslatedText3: ". Item 2 lists only FormName because empty item fields are
    // left out, while empty header fields are still printed. Texts come out re-encoded as UTF-8,
    // which is why the byte after D'accord changes.
    EXPECT_EQ(shown.Out, "File: " + name +
                             "\n"
                             "LanguageName: Fran\xC3\xA7"
                             "ais\n"
                             "Author: Ann \"Q\" \\\tB\x01\n"
                             "HeaderText2: \n"
                             "HeaderSwitch3: on\n"
                             "HeaderText4: \n"
                             "MainFont: Tahoma,8,0,0\n"
                             "BrowserFont: \n"
                             "EditorFont: \n"
                             "GridFont: \n"
                             "HeaderText9: \n"
                             "Description: Line 1\n"
                             "             Line 2\n"
                             "Settings: X=1\n"
                             "Items: 2\n"
                             "\n"
                             "Item 1\n"
                             "  FormName: Messages\n"
                             "  ComponentName: S-OK\n"
                             "  Kind: Message\n"
                             "  SourceText1: OK\n"
                             "  TranslatedText1: D'accord \xE2\x82\xAC\n"
                             "  TranslatedText3: A\n"
                             "                   B\n"
                             "\n"
                             "Item 2\n"
                             "  FormName: Second\n");

    // JSON doubles each backslash, so a path with backslashes, as on Windows, must be escaped the
    // same way. Stepping i by 2 skips both the inserted and the original backslash: for C:\d the
    // insert at index 2 gives C:\\d and the search goes on from index 4.
    std::string path = name;
    for (std::size_t i = 0; (i = path.find('\\', i)) != std::string::npos; i += 2)
        path.insert(i, "\\");
    // --json is accepted before and after the file name, with the same output.
    for (const auto& args : {std::vector<std::string>{"show", "--json", name},
                             std::vector<std::string>{"show", name, "--json"}}) {
        const TRunResult json = Run(args);
        EXPECT_EQ(json.ExitCode, 0) << json.Err;
        EXPECT_EQ(
            json.Out,
            "{\n"
            "  \"file\": \"" +
                path +
                "\",\n"
                "  \"header\": {\n"
                "    \"LanguageName\": \"Fran\xC3\xA7"
                "ais\",\n"
                "    \"Author\": \"Ann \\\"Q\\\" \\\\\\tB\\u0001\",\n"
                "    \"HeaderText2\": \"\",\n"
                "    \"HeaderSwitch3\": true,\n"
                "    \"HeaderText4\": \"\",\n"
                "    \"MainFont\": \"Tahoma,8,0,0\",\n"
                "    \"BrowserFont\": \"\",\n"
                "    \"EditorFont\": \"\",\n"
                "    \"GridFont\": \"\",\n"
                "    \"HeaderText9\": \"\"\n"
                "  },\n"
                "  \"description\": \"Line 1\\r\\nLine 2\",\n"
                "  \"settings\": \"X=1\",\n"
                "  \"count\": 2,\n"
                "  \"items\": [\n"
                "    {\"FormName\": \"Messages\", \"SecondaryName\": \"\", \"ComponentName\": "
                "\"S-OK\", \"Kind\": \"Message\", \"ExtraText\": \"\", \"SourceText1\": \"OK\", "
                "\"SourceText2\": \"\", \"SourceText3\": \"\", \"TranslatedText1\": \"D'accord "
                "\xE2\x82\xAC\", \"TranslatedText2\": \"\", \"TranslatedText3\": \"A\\r\\nB\"},\n"
                "    {\"FormName\": \"Second\", \"SecondaryName\": \"\", \"ComponentName\": \"\", "
                "\"Kind\": \"\", \"ExtraText\": \"\", \"SourceText1\": \"\", \"SourceText2\": "
                "\"\", \"SourceText3\": \"\", \"TranslatedText1\": \"\", \"TranslatedText2\": "
                "\"\", \"TranslatedText3\": \"\"}\n"
                "  ]\n"
                "}\n");
    }
}

#ifndef _WIN32
// A write that fails half way, as on a full disk: the file size limit of the process (which
// langpack inherits) stops every write past 16 KB with EFBIG.
class TFileSizeLimit {
  public:
    // Saves the current limit, ignores SIGXFSZ and lowers only the soft limit. With the signal
    // ignored, a write past the limit fails with EFBIG instead of ending the process by the
    // signal's default action.
    explicit TFileSizeLimit(rlim_t Bytes) {
        getrlimit(RLIMIT_FSIZE, &FOld);
        FOldSignal = std::signal(SIGXFSZ, SIG_IGN);
        // Copying FOld keeps the hard limit as it was, since an unprivileged process could not
        // raise a lowered hard limit back in the destructor.
        rlimit limit = FOld;
        limit.rlim_cur = Bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit and the old signal disposition, so the test process itself can write
    // large files again after the scope ends.
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldSignal);
    }

  private:
    // The limit and the handler in force before the constructor ran.
    rlimit FOld{};
    void (*FOldSignal)(int) = nullptr;
};

// For each of four commands, an output file already holds a small old text. The run under a
// 16384-byte limit must fail with exit code 2 and the exact write error. It must also leave the
// old output unchanged and leave no out.~tmp beside it.
TEST_F(LangpackTest, AWriteThatFailsHalfWayLeavesTheOldOutputAsItWas) {
    std::string big = ":Deutsch\r\n:Anna\r\n";
    // 800 items make each input, and so each command's output, larger than the limit; the assert
    // below keeps the input over twice the limit of 16384 bytes.
    for (int i = 0; i < 800; ++i)
        big += ItemText({{"Form"},
                         {},
                         {"C" + std::to_string(i)},
                         {},
                         {},
                         {"Source text"},
                         {},
                         {},
                         {"Quelltext"}});
    ASSERT_GT(big.size(), 32768u);
    WriteBytes(FDir / "de.txt", big);
    WriteBytes(FDir / "de.lang", Scrambled(big));
    // The PO file for import-po is exported before any limit is set.
    ASSERT_EQ(Run({"export-po", FDir / "de.txt", FDir / "de.po"}).ExitCode, 0);
    const std::string old = "the old output\r\n";
    const std::vector<std::vector<std::string>> commands = {
        {"scramble", FDir / "de.txt", FDir / "out"},
        {"unscramble", FDir / "de.lang", FDir / "out"},
        {"export-po", FDir / "de.txt", FDir / "out"},
        {"import-po", FDir / "de.po", FDir / "de.txt", FDir / "out"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        // Rewritten each time, so every command starts from the same old output.
        WriteBytes(FDir / "out", old);
        TRunResult result;
        {
            const TFileSizeLimit limit(16384);
            result = Run(args);
        }
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err, "langpack: cannot write \"" + std::string(FDir / "out") +
                                  "\": Stream write error. File too large\n");
        // The old bytes must survive, and the temporary file named after the output with .~tmp
        // appended must be gone too.
        EXPECT_EQ(ReadBytes(FDir / "out"), old);
        EXPECT_FALSE(std::filesystem::exists(FDir / "out.~tmp"));
    }
}
#endif
