// Answer files: what /SAVEINF writes, what /LOADINF reads, and how its values meet the command
// line's switches.

#include "options/AnswerFile.h"
#include "options/CommandLine.h"
#include "options/SetupOptions.h"

#include "common/SetupError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {
namespace fs = std::filesystem;

// Puts Setup.exe in front so the string reads as a whole command line before it is split and
// parsed. Parse faults land in Error rather than being thrown.
TSetupOptions Parse(const std::string& Switches) {
    return ParseSetupOptions(SplitCommandLine("Setup.exe " + Switches));
}

// Builds answers as LoadAnswers would hand them over from C:\a.inf. A nullptr marks a key absent
// from the file, while an empty string is a key given with nothing after the equals sign.
TAnswers Answers(const char* Dir, const char* Items, const char* Sets) {
    TAnswers answers;
    answers.FileName = "C:\\a.inf";
    answers.HasDir = Dir != nullptr;
    answers.HasItems = Items != nullptr;
    answers.HasSets = Sets != nullptr;
    answers.Dir = Dir ? Dir : "";
    answers.Items = Items ? Items : "";
    answers.Sets = Sets ? Sets : "";
    return answers;
}

// Switches win over the file. In the second case /DIR and /SETS beat the file's Dir and Sets, yet
// its empty Items still counts as given with no item chosen. In the third, /ITEMS=templates beats
// the file's manual.
TEST(AnswerFileTest, TheFileGivesWhatTheCommandLineLeavesOpen) {
    const struct {
        const char* Line;
        TAnswers File;
        std::string Dir;   // empty: none
        const char* Items; // "mtrp" letters of the chosen items, nullptr: not given
        TSetsChoice Sets;
        std::vector<std::string> SetNames;
    } cases[] = {
        {"/VERYSILENT",
         Answers("C:\\x y", "manual, reports", "Std; Mine"),
         "C:\\x y",
         "mr",
         TSetsChoice::Names,
         {"Std", "Mine"}},
        {"/VERYSILENT /DIR=D:\\h /SETS=all",
         Answers(" \"C:\\x y\" ", "", "none"),
         "D:\\h",
         "",
         TSetsChoice::All,
         {}},
        {"/SILENT /ITEMS=templates",
         Answers(nullptr, "manual", nullptr),
         "",
         "t",
         TSetsChoice::Default,
         {}},
        // In the wizard the file's items and sets are presets of its pages.
        {"/LOG=x.log", Answers("C:\\h", "preferences", "ALL"), "C:\\h", "p", TSetsChoice::All, {}},
        {"", Answers(nullptr, nullptr, nullptr), "", nullptr, TSetsChoice::Default, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        TSetupOptions options = Parse(c.Line);
        // ASSERT returns from the whole test, so a parse fault stops the remaining cases too.
        ASSERT_EQ(options.Error, "");
        // TakeAnswers works on options already parsed. It fills only what the switches left open
        // and reports a bad value through options.Error.
        TakeAnswers(options, c.File);
        EXPECT_EQ(options.Error, "");
        EXPECT_EQ(options.HasDir, !c.Dir.empty());
        EXPECT_EQ(options.Dir, c.Dir);
        EXPECT_EQ(options.HasItems, c.Items != nullptr);
        const std::string items = c.Items ? c.Items : "";
        // Each letter stands for one item flag. For "mr", Manual and Reports must be set and
        // Templates and Preferences clear.
        EXPECT_EQ(options.Items.Manual, items.find('m') != std::string::npos);
        EXPECT_EQ(options.Items.Templates, items.find('t') != std::string::npos);
        EXPECT_EQ(options.Items.Reports, items.find('r') != std::string::npos);
        EXPECT_EQ(options.Items.Preferences, items.find('p') != std::string::npos);
        EXPECT_EQ(options.Sets, c.Sets);
        EXPECT_EQ(options.SetNames, c.SetNames);
    }
}

// The errors name the file through TAnswers.FileName, although only /VERYSILENT was parsed. A Dir
// of a single space counts as having no value.
TEST(AnswerFileTest, AValueItsSwitchWouldRefuseNamesTheFileAndTheKey) {
    const struct {
        TAnswers File;
        const char* Error;
    } cases[] = {
        {Answers("C:\\a|b", nullptr, nullptr),
         "/LOADINF=\"C:\\a.inf\": Dir=\"C:\\a|b\": this is no folder name."},
        {Answers(" ", nullptr, nullptr), "/LOADINF=\"C:\\a.inf\": Dir needs a value."},
        {Answers(nullptr, "manual,guide", nullptr),
         "/LOADINF=\"C:\\a.inf\": Items: \"guide\" is no item; the items are manual, templates, "
         "reports and preferences."},
        {Answers(nullptr, nullptr, ""), "/LOADINF=\"C:\\a.inf\": Sets needs a value."},
    };
    // Fresh options per case keep one case's Error from carrying into the next.
    for (const auto& c : cases) {
        TSetupOptions options = Parse("/VERYSILENT");
        TakeAnswers(options, c.File);
        EXPECT_EQ(options.Error, c.Error);
    }

    // An item the pack lacks and a set the host lacks are found later; they name the file too.
    TSetupOptions options = Parse("/VERYSILENT /LOADINF=C:\\a.inf");
    // These values pass TakeAnswers because their words are well formed. Only ChooseItems and
    // ChooseSets know what the pack and the host offer.
    TakeAnswers(options, Answers(nullptr, "reports", "Std;Other"));
    ASSERT_EQ(options.Error, "");
    TItemSet chosen;
    std::string error;
    // The flags give the pack's offer in the order manual, templates, reports, preferences, so
    // reports is the item it lacks.
    EXPECT_FALSE(ChooseItems(options, {true, true, false, true}, chosen, error));
    EXPECT_EQ(error,
              "/LOADINF=\"C:\\a.inf\": Items: the language pack does not offer \"reports\".");
    std::vector<bool> checked;
    // The host offers only Std, so Other from the file's Std;Other is refused.
    EXPECT_FALSE(ChooseSets(options, {{"Std", true}}, checked, error));
    EXPECT_EQ(error, "/LOADINF=\"C:\\a.inf\": Sets: no preference set is named \"Other\".");
}

// Both switches follow the common rules. A value is required, a name with < is refused, a repeat
// is caught even in other letter case, and neither goes with /UNDO.
TEST(AnswerFileTest, TheSwitchesNeedAFileNameAndDoNotGoWithUndo) {
    const struct {
        const char* Line;
        const char* Error;
    } cases[] = {
        {"/SAVEINF=", "The switch \"/SAVEINF\" needs a value: /SAVEINF=..."},
        {"/LOADINF=a<b", "/LOADINF=\"a<b\": this is no file name."},
        {"/loadinf=a /LOADINF=b", "The switch \"/LOADINF\" is given twice."},
        {"/UNDO /VERYSILENT /SAVEINF=a.inf",
         "The switch \"/SAVEINF\" does not go with /UNDO, which takes back the last installation "
         "as it was."},
        {"/UNDO /LOADINF=a.inf",
         "The switch \"/LOADINF\" does not go with /UNDO, which takes back the last installation "
         "as it was."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.Line).Error, c.Error) << c.Line;
    // Quotes around a value with a space are stripped, and -LoadInf in mixed case is accepted as
    // /LOADINF.
    const TSetupOptions options = Parse("/SAVEINF=\"C:\\x y\\a.inf\" -LoadInf=b.inf");
    EXPECT_EQ(options.Error, "");
    EXPECT_EQ(options.SaveInf, "C:\\x y\\a.inf");
    EXPECT_EQ(options.LoadInf, "b.inf");
}

// Each test gets its own folder under the temp directory, named with a random number so parallel
// runs do not share setup.inf.
class AnswerFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        Folder = fs::temp_directory_path() / ("answer-file-test-" + std::to_string(random()));
        fs::create_directories(Folder);
        Path = (Folder / "setup.inf").string();
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload keeps a folder that cannot be removed from throwing out of
        // TearDown.
        fs::remove_all(Folder, ignored);
    }
    void Write(const std::string& Bytes) {
        // Binary mode with trunc writes the bytes exactly as given, \r\n and UTF-8 mark included,
        // replacing the previous case's file.
        std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
    }
    std::string Read() const {
        std::ifstream in(Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path Folder;
    std::string Path;
};

TEST_F(AnswerFile, WhatIsSavedReadsBackAsItWasChosen) {
    // Item flags are in the order manual, templates, reports, preferences. The second set name
    // carries a non-ASCII byte that must pass through unchanged.
    SaveAnswers(Path, "C:\\Program Files\\Tessaly", {true, false, false, true},
                {"Standard", "Gro\xDF"});
    // Lines end in \r\n, items are joined by commas and sets by semicolons.
    EXPECT_EQ(Read(), "[Setup]\r\nDir=C:\\Program Files\\Tessaly\r\nItems=manual,preferences\r\n"
                      "Sets=Standard;Gro\xDF\r\n");
    TAnswers answers = LoadAnswers(Path);
    EXPECT_EQ(answers.FileName, Path);
    EXPECT_TRUE(answers.HasDir && answers.HasItems && answers.HasSets);
    EXPECT_EQ(answers.Dir, "C:\\Program Files\\Tessaly");
    EXPECT_EQ(answers.Items, "manual,preferences");
    EXPECT_EQ(answers.Sets, "Standard;Gro\xDF");

    // Nothing chosen is written so that it reads back as nothing, not as "not given".
    SaveAnswers(Path, "C:\\h", {}, {});
    // An empty item list writes Items= with nothing after it, but no sets writes the word none. On
    // reading, the empty Items counts as given with every item clear.
    EXPECT_EQ(Read(), "[Setup]\r\nDir=C:\\h\r\nItems=\r\nSets=none\r\n");
    TSetupOptions options = Parse("/VERYSILENT");
    TakeAnswers(options, LoadAnswers(Path));
    EXPECT_EQ(options.Error, "");
    EXPECT_TRUE(options.HasItems);
    EXPECT_FALSE(options.Items.Manual || options.Items.Templates || options.Items.Reports ||
                 options.Items.Preferences);
    EXPECT_EQ(options.Sets, TSetsChoice::None);
}

TEST_F(AnswerFile, FilesAsPeopleWriteThem) {
    const struct {
        std::string Bytes;
        bool HasDir, HasItems, HasSets;
        std::string Dir, Items;
    } cases[] = {
        // Keys in any case, other sections and keys passed over, the first entry of a key wins.
        {"; for the office\r\n[Other]\r\nDir=C:\\no\r\n[SETUP]\r\ndir=C:\\yes\r\nITEMS=manual\r\n"
         "Dir=C:\\later\r\nComment=x\r\n[Next]\r\nSets=all\r\n",
         true, true, false, "C:\\yes", "manual"},
        // Saved as UTF-8 with its mark: read in the ANSI code page.
        {"\xEF\xBB\xBF[Setup]\nDir=C:\\Gr\xC3\xBC\xC3\x9F"
         "e\n",
         true, false, false,
         "C:\\Gr\xFC\xDF"
         "e",
         ""},
        {"[Setup]\r\n", false, false, false, "", ""},
    };
    // Every field is compared, including the empty Dir and Items of keys the file does not give.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bytes);
        Write(c.Bytes);
        const TAnswers answers = LoadAnswers(Path);
        EXPECT_EQ(answers.HasDir, c.HasDir);
        EXPECT_EQ(answers.HasItems, c.HasItems);
        EXPECT_EQ(answers.HasSets, c.HasSets);
        EXPECT_EQ(answers.Dir, c.Dir);
        EXPECT_EQ(answers.Items, c.Items);
    }
}

// LoadAnswers and SaveAnswers report faults by throwing ESetupError, not through options.Error.
// ADD_FAILURE marks a call that returned instead.
TEST_F(AnswerFile, AFileThatIsNoAnswerFileOrCannotBeReadIsAnError) {
    // The file reads fine but holds no [Setup] section, which has its own message.
    Write("[Preferences]\r\nDir=C:\\x\r\n");
    try {
        LoadAnswers(Path);
        ADD_FAILURE() << "read";
    } catch (const ESetupError& E) {
        EXPECT_EQ(std::string(E.what()),
                  "The answer file \"" + Path + "\" holds no [Setup] section.");
    }
    fs::remove(Path);
    try {
        LoadAnswers(Path);
        ADD_FAILURE() << "read";
    } catch (const ESetupError& E) {
        // Only the prefix and the path are pinned, so the rest of the message may vary.
        EXPECT_EQ(std::string(E.what()).rfind("Cannot open file \"", 0), 0u) << E.what();
        EXPECT_NE(std::string(E.what()).find(Path), std::string::npos) << E.what();
    }
    // A folder that does not exist: nothing is written, the reason is named.
    const std::string nowhere = (Folder / "no" / "a.inf").string();
    try {
        // The parent folder no/ is never created, so the save must fail rather than make it.
        SaveAnswers(nowhere, "C:\\h", {}, {});
        ADD_FAILURE() << "written";
    } catch (const ESetupError& E) {
        EXPECT_EQ(std::string(E.what()).rfind("Cannot create file \"", 0), 0u) << E.what();
    }
}
} // namespace
