// langpack check on small packs that each break one thing: the finding it must print.

#include "langpack/RunProgram.h"
#include "support/LanguageText.h"
#include "translations/TestFiles.h"
#include "translations/Translations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {
// Gives every wizard text, so that a sound pack has no finding at all.
const std::string kTranslations = "[Translations]\r\nMANUAL=Handbuch\r\nTEMPLATES=Vorlagen\r\n"
                                  "REPORTS=Berichte\r\nPREFERENCES=Einstellungen\r\n"
                                  "PREFSETS=S\xE4tze\r\nLANGUAGE=Deutsch\r\nAUTHOR=Anna\r\n"
                                  "PATHLABEL=Ordner\r\nITEMSLABEL=Teile\r\nSELDIR=Ordner "
                                  "w\xE4hlen\r\nDONE=Fertig\r\nCOPY=Kopieren\r\n"
                                  "SELECTALL=Alles markieren\r\nCANCELRUN=Abbrechen?\r\n";
const std::string kItems = "[Setup]\r\nDataDir=data\r\nManual=guide.txt\r\nTemplates=T\r\n"
                           "Reports=R\r\nFiles=readme.txt\r\nLangFiles=lang\\extra.txt\r\n"
                           "Preferences=prefs.ini\r\n";

// A scrambled language file with this language name and main font.
std::string LanguageFileBytes(const std::string& Name, const std::string& MainFont) {
    TLanguageHeader header(Name, "Anna");
    header.MainFont = MainFont;
    return Scrambled(LanguageText(header));
}

class CheckTest : public ::testing::Test {
  public: // the table's cases break the pack through these
    void SetUp() override {
        WriteSetupIni(kItems + kTranslations);
        Write("data/German.lang", LanguageFileBytes("Deutsch", "Tahoma,8,0,0"));
        Write("data/guide.txt", "guide");
        Write("data/T/a.tpl", "template");
        Write("data/R/r.rep", "report");
        Write("data/readme.txt", "readme");
        Write("data/lang/extra.txt", "extra");
        Write("data/prefs.ini", "[Preferences]\r\nX=1\r\n");
    }
    void Write(const std::string& Name, const std::string& Bytes) {
        std::filesystem::create_directories(std::filesystem::path(FPack / Name).parent_path());
        WriteBytes(FPack / Name, Bytes);
    }
    void WriteSetupIni(const std::string& Text) { Write("setup.ini", Text); }
    // setup.ini with one line of the item keys replaced.
    void ReplaceItemLine(const std::string& Old, const std::string& New) {
        std::string items = kItems;
        items.replace(items.find(Old), Old.size(), New);
        WriteSetupIni(items + kTranslations);
    }
    TRunResult Check(const std::vector<std::string>& Options = {}) {
        std::vector<std::string> args{"check"};
        args.insert(args.end(), Options.begin(), Options.end());
        args.push_back(FPack / ".");
        return RunProgram(LANGPACK_PATH, args, FScratch / "");
    }
    TTempDir FPack, FScratch;
};

TEST_F(CheckTest, SoundPackHasNoFinding) {
    const TRunResult result = Check();
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "");
}

TEST_F(CheckTest, EachBrokenPackPrintsItsOneFinding) {
    const struct {
        const char* Name;
        std::function<void(CheckTest&)> Break;
        int ExitCode;
        std::string Out; // the whole output
    } cases[] = {
        {"data folder missing",
         [](CheckTest& T) { T.ReplaceItemLine("DataDir=data", "DataDir=nodata\\"); }, 1,
         "error: The data folder \"nodata\" (DataDir) does not exist.\n"},
        {"no language file",
         [](CheckTest& T) {
             std::filesystem::remove(T.FPack / "data/German.lang");
             T.Write("data/German.txt", "plain text is not searched for");
             std::filesystem::create_directory(T.FPack / "data/Folder.lang");
         },
         1,
         "error: No language file (*.lang) in the data folder: the wizard stops with "
         "\"Language file not found!\".\n"},
        {"two language files",
         [](CheckTest& T) { T.Write("data/Zulu.lang", LanguageFileBytes("isiZulu", "")); }, 0,
         "warning: 2 language files match *.lang (German.lang, Zulu.lang): the wizard takes the "
         "first that the folder search returns, here German.lang.\n"},
        {"no language name",
         [](CheckTest& T) { T.Write("data/German.lang", LanguageFileBytes("", "Tahoma,8")); }, 0,
         "warning: The language file gives no language name (header line 0, \":Name\").\n"},
        {"font name with a blank, unquoted",
         [](CheckTest& T) {
             T.Write("data/German.lang", LanguageFileBytes("Deutsch", "Courier New,10,0,0"));
         },
         0,
         "warning: MainFont \"Courier New,10,0,0\": the size \"New\" is no number (a font name "
         "with a blank needs double quotes).\n"},
        {"font without name",
         [](CheckTest& T) {
             T.Write("data/German.lang", LanguageFileBytes("Deutsch", ",10,0,204"));
         },
         0,
         "warning: MainFont \",10,0,204\" gives no font name: none of its entries is written.\n"},
        {"character set no number",
         [](CheckTest& T) {
             T.Write("data/German.lang", LanguageFileBytes("Deutsch", "Tahoma,8,0,Cyrillic"));
         },
         0,
         "warning: MainFont \"Tahoma,8,0,Cyrillic\": the character set \"Cyrillic\" is no "
         "number.\n"},
        {"item leaves the pack",
         [](CheckTest& T) { T.ReplaceItemLine("Manual=guide.txt", "Manual=..\\guide.txt"); }, 1,
         "error: Manual: \"..\\guide.txt\" leaves the language pack's folder: the installation "
         "refuses it.\n"},
        {"item with a drive",
         [](CheckTest& T) { T.ReplaceItemLine("Files=readme.txt", "Files=C:\\readme.txt"); }, 1,
         "error: Files: \"C:\\readme.txt\" leaves the language pack's folder: the installation "
         "refuses it.\n"},
        {"template folder missing",
         [](CheckTest& T) { T.ReplaceItemLine("Templates=T", "Templates=T, Missing"); }, 1,
         "error: Templates: \"Missing\" is no folder in the data folder.\n"},
        {"report folder is a file",
         [](CheckTest& T) { T.ReplaceItemLine("Reports=R", "Reports=readme.txt"); }, 1,
         "error: Reports: \"readme.txt\" is no folder in the data folder.\n"},
        {"file item is a folder",
         [](CheckTest& T) { T.ReplaceItemLine("LangFiles=lang\\extra.txt", "LangFiles=lang"); }, 1,
         "error: LangFiles: \"lang\" is no file in the data folder.\n"},
        {"quoted file item missing",
         [](CheckTest& T) {
             T.ReplaceItemLine("Manual=guide.txt", "Manual=guide.txt,\"a, b.txt\"");
         },
         1, "error: Manual: \"a, b.txt\" is no file in the data folder.\n"},
        {"file item into a host sub-folder",
         [](CheckTest& T) {
             T.Write("data/sub/readme.txt", "readme");
             T.ReplaceItemLine("Files=readme.txt", "Files=sub\\readme.txt");
         },
         0,
         "warning: Files: \"sub\\readme.txt\" goes into the folder \"sub\" of the host folder, "
         "which the installation does not create.\n"},
        {"preference file leaves the pack",
         [](CheckTest& T) {
             T.ReplaceItemLine("Preferences=prefs.ini", "Preferences=prefs.ini\r\n=\\x.ini");
         },
         1,
         "error: Preference file \"\\x.ini\" leaves the language pack's folder: the "
         "installation refuses it.\n"},
        {"preference file without section",
         [](CheckTest& T) { T.Write("data/prefs.ini", "[Preference]\r\nX=1\r\n"); }, 0,
         "warning: Preference file \"prefs.ini\" has no [Preferences] section: it adds "
         "nothing.\n"},
        {"repeated preference header",
         [](CheckTest& T) {
             T.Write("data/prefs.ini",
                     "[Preferences]\r\nX=1\r\n[Other]\r\n[preferences]\r\nY=2\r\n");
         },
         0,
         "warning: Preference file \"prefs.ini\": the repeated header \"[preferences]\" is no "
         "entry; the installation passes it over.\n"},
        {"key of two preference files",
         [](CheckTest& T) {
             T.Write("data/more.ini", "[Preferences]\r\nY=2\r\nX=3\r\n");
             T.ReplaceItemLine("Preferences=prefs.ini", "Preferences=prefs.ini\r\n=more.ini");
         },
         0,
         "warning: Preference file \"more.ini\": X is set before by \"prefs.ini\", whose value "
         "wins.\n"},
        {"text falls back on English",
         [](CheckTest& T) {
             std::string translations = kTranslations;
             translations.erase(translations.find("DONE=Fertig\r\n"), 13);
             T.WriteSetupIni(kItems + translations);
         },
         0,
         "warning: The wizard shows the built-in English \"Done\": neither [Translations] DONE "
         "of setup.ini nor the language file gives the text.\n"},
        {"empty language panel",
         [](CheckTest& T) {
             std::string translations = kTranslations;
             translations.erase(translations.find("LANGUAGE=Deutsch\r\n"), 18);
             T.WriteSetupIni(kItems + translations);
             T.Write("data/German.lang", LanguageFileBytes("", "Tahoma,8"));
         },
         0,
         "warning: The language file gives no language name (header line 0, \":Name\").\n"
         "warning: The LANGUAGE panel stays empty: neither [Translations] LANGUAGE of setup.ini "
         "nor the language file gives the text, and the header has none.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        c.Break(*this);
        const TRunResult result = Check();
        EXPECT_EQ(result.ExitCode, c.ExitCode);
        EXPECT_EQ(result.Out, c.Out);
        EXPECT_EQ(result.Err, "");
        std::filesystem::remove_all(FPack / "data");
    }
}

TEST_F(CheckTest, UnreadableFilesAreErrorsWithTheSystemsReason) {
    ReplaceItemLine("Preferences=prefs.ini", "Preferences=gone.ini");
    TRunResult result = Check();
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Out.rfind("error: Preference file \"gone.ini\": Cannot open file \"", 0), 0u)
        << result.Out;
    EXPECT_NE(result.Out.find("gone.ini\". "), std::string::npos) << result.Out;

    std::filesystem::remove(FPack / "setup.ini");
    result = Check();
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Out.rfind("error: Cannot open file \"", 0), 0u) << result.Out;
    const std::string end = ". The wizard cannot start without it.\n";
    ASSERT_GT(result.Out.size(), end.size());
    EXPECT_EQ(result.Out.substr(result.Out.size() - end.size()), end);
    EXPECT_EQ(std::count(result.Out.begin(), result.Out.end(), '\n'), 1);
}

TEST_F(CheckTest, JsonListsTheFindingsForMachines) {
    ReplaceItemLine("Templates=T", "Templates=T,\"Neu \"\"1\"\"\"");
    Write("data/German.lang", LanguageFileBytes("", "Tahoma,8"));
    for (const auto& options : {std::vector<std::string>{"--json"}, std::vector<std::string>{}}) {
        TRunResult result;
        if (options.empty()) // --json after the folder
            result = RunProgram(LANGPACK_PATH, {"check", FPack / ".", "--json"}, FScratch / "");
        else
            result = Check(options);
        EXPECT_EQ(result.ExitCode, 1) << result.Err;
        EXPECT_EQ(result.Out,
                  "{\n"
                  "  \"languageFile\": \"German.lang\",\n"
                  "  \"errors\": 1,\n"
                  "  \"warnings\": 1,\n"
                  "  \"findings\": [\n"
                  "    {\"severity\": \"warning\", \"check\": \"language-header\", \"text\": "
                  "\"The language file gives no language name (header line 0, \\\":Name\\\").\"},\n"
                  "    {\"severity\": \"error\", \"check\": \"item-missing\", \"text\": "
                  "\"Templates: \\\"Neu \\\"1\\\"\\\" is no folder in the data folder.\"}\n"
                  "  ]\n"
                  "}\n");
    }
}

TEST_F(CheckTest, TakesOneFolderAndOptionallyJson) {
    for (const auto& args :
         {std::vector<std::string>{"check"}, std::vector<std::string>{"check", "--json"},
          std::vector<std::string>{"check", "a", "b"},
          std::vector<std::string>{"check", "--json", "--json"}}) {
        const TRunResult result = RunProgram(LANGPACK_PATH, args, FScratch / "");
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_EQ(result.Out, "");
        EXPECT_NE(result.Err.find("check takes one pack folder and optionally --json"),
                  std::string::npos)
            << result.Err;
    }
}
} // namespace
