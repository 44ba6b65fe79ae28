#include "InstallFixture.h"

#include "common/SetupError.h"
#include "install/InstallRun.h"
#include "pack/ProgressTexts.h"

#include <windows.h>

namespace {
class TInstallRunTest : public TInstallTree {
  protected:
    void SetUp() override {
        TInstallTree::SetUp();
        Pack.LanguageFile.FileName = Data + "German.lang";
        WriteFile(Data + "German.lang", "L");
        WriteFile(Data + "readme.txt", "R");
        WriteFile(Data + "help.txt", "H");
        WriteFile(Data + "manual.pdf", "M");
        WriteFile(Data + "T\\x.tpl", "X");
        WriteFile(Data + "T\\S\\y.tpl", "Y");
        WriteFile(Data + "R\\r.rpt", "P");
        WriteFile(Root + "outside.ini", "[Preferences]\r\nStolen=1\r\n");
        Choices.HostDir = Host;
    }
    static std::string OpenError(const std::string& Path, unsigned long Code) {
        return "Cannot open file \"" + Path + "\". " + SysErrorMessage(Code);
    }

    TInstallChoices Choices;
};

TEST_F(TInstallRunTest, WholeRunWritesLinesItemsAndPreferencesInOrder) {
    Pack.SetupIni.SetText(
        "[Setup]\r\nFiles=readme.txt\r\nLangFiles=help.txt\r\nManual=manual.pdf\r\n"
        "Templates=T\r\nReports=R\r\nPreferences=frag1.ini\r\n=..\\outside.ini\r\n"
        "=nothere.ini\r\n=  \r\n=frag2.ini\r\n");
    WriteFile(Data + "frag1.ini", "[Preferences]\r\nToolbar=Big\r\nMainFontSize=99\r\n"
                                  "BrowserBkg=1\r\n[Other]\r\nIgnored=1\r\n[Preferences]\r\n"
                                  "Extra=1\r\n");
    WriteFile(Data + "frag2.ini", "[Preferences]\r\nToolbar=Small\r\nStatus=On\r\n");
    Pack.LanguageFile.MainFont = "Tahoma,8,0,204";
    Pack.LanguageFile.BrowserFont = "\"Courier New\",10";
    Pack.LanguageFile.EditorFont = ",9";
    const std::string set1 = Root + "sets\\a.ini";
    const std::string set2 = Root + "sets\\b.ini";
    const std::string missing = Root + "sets\\missing.ini";
    WriteFile(set1, "[General]\r\nName=A\r\n[Preferences]\r\nBrowserBkg=123\r\n"
                    "Language=French.lang\r\n; kept\r\n");
    WriteFile(set2, "[General]\r\nName=B\r\n");
    Choices.Manual = Choices.Templates = Choices.Reports = Choices.Prefs = true;
    Choices.PrefSetPaths = {set1, missing, set2};

    const TInstallResult result = RunInstallation(Pack, Choices, Sink);
    EXPECT_EQ(result.FilesFailed, 0);
    EXPECT_EQ(result.SetsFailed, 1);
    EXPECT_EQ(result.FragmentsFailed, 2);
    EXPECT_EQ(result.Failures(), 3);

    const std::string lang = Host + "\\German\\";
    EXPECT_EQ(Sink.Lines,
              (std::vector<std::string>{
                  SetNotReadLine(OpenError(missing, ERROR_FILE_NOT_FOUND)),
                  Host + "\\German.lang",
                  Host + "\\readme.txt",
                  lang + "help.txt",
                  lang + "manual.pdf",
                  Host + "\\T\\ ...",
                  RefusedPreferenceFileLine("..\\outside.ini"),
                  PreferenceFileNotReadLine(OpenError(Data + "nothere.ini", ERROR_FILE_NOT_FOUND)),
                  FailureSummaryLine(0, 1, 2),
                  "",
                  "Done",
              }));
    EXPECT_EQ(ReadFile(Host + "\\German.lang"), "L");
    EXPECT_EQ(ReadFile(Host + "\\readme.txt"), "R");
    EXPECT_EQ(ReadFile(lang + "help.txt"), "H");
    EXPECT_EQ(ReadFile(lang + "manual.pdf"), "M");
    EXPECT_EQ(ReadFile(lang + "T\\S\\y.tpl"), "Y");
    EXPECT_EQ(ReadFile(lang + "R\\r.rpt"), "P");

    // New keys go directly below the header, so the later ones stand higher. Font keys are
    // forced over the fragments; background keys are not; the first fragment wins.
    const std::string written = "BrowserFontItalic=False\r\nBrowserFontBold=False\r\n"
                                "BrowserFontColor=-16777208\r\nBrowserFontSize=10\r\n"
                                "BrowserFontCharSet=0\r\nBrowserFontName=Courier New\r\n"
                                "MainFontItalic=False\r\nMainFontBold=False\r\n"
                                "MainFontColor=-16777208\r\nMainFontCharSet=204\r\n"
                                "MainFontName=Tahoma\r\nStatus=On\r\nExtra=1\r\n";
    EXPECT_EQ(ReadFile(set1), "[General]\r\nName=A\r\n[Preferences]\r\n" + written +
                                  "MainFontSize=8\r\nToolbar=Big\r\nBrowserBkg=123\r\n"
                                  "Language=German.lang\r\n; kept\r\n");
    EXPECT_EQ(ReadFile(set2), "[General]\r\nName=B\r\n\r\n[Preferences]\r\n" + written +
                                  "BrowserBkg=1\r\nMainFontSize=8\r\nToolbar=Big\r\n"
                                  "Language=German.lang\r\n\r\n");
    EXPECT_FALSE(FileExists(missing));
}

TEST_F(TInstallRunTest, UncheckedItemsAndPreferencesWriteOnlyTheLanguage) {
    Pack.SetupIni.SetText("Manual=manual.pdf\r\nTemplates=T\r\nPreferences=frag.ini\r\n");
    WriteFile(Data + "frag.ini", "[Preferences]\r\nToolbar=Big\r\n");
    Pack.LanguageFile.MainFont = "Tahoma,8";
    const std::string set = Root + "a.ini";
    WriteFile(set, "[Preferences]\r\nLanguage=German.lang\r\n");
    Choices.PrefSetPaths = {set};

    RunInstallation(Pack, Choices, Sink);

    EXPECT_EQ(Sink.Lines, (std::vector<std::string>{Host + "\\German.lang", "", "Done"}));
    EXPECT_EQ(GetFileAttributesA((Host + "\\German").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(ReadFile(set), "[Preferences]\r\nLanguage=German.lang\r\n");
}

TEST_F(TInstallRunTest, SetsThatReceiveNoWriteKeepBytesAndTimeStamp) {
    // No language file was copied (none named), and the fragment only fills gaps that the set
    // does not have.
    Pack.LanguageFile.FileName.clear();
    Pack.SetupIni.SetText("Preferences=frag.ini\r\n");
    WriteFile(Data + "frag.ini", "[Preferences]\r\nToolbar=Big\r\n");
    const std::string set = Root + "a.ini";
    const std::string bytes = "[Preferences]\n Toolbar = Mine \r\n";
    WriteFile(set, bytes);
    const HANDLE file =
        CreateFileA(set.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME old{};
    old.dwHighDateTime = 0x01C00000; // 1998
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &old));
    CloseHandle(file);
    Choices.Prefs = true;
    Choices.PrefSetPaths = {set};

    RunInstallation(Pack, Choices, Sink);

    EXPECT_EQ(Sink.Lines, (std::vector<std::string>{"", "Done"}));
    EXPECT_EQ(ReadFile(set), bytes);
    WIN32_FILE_ATTRIBUTE_DATA info{};
    ASSERT_TRUE(GetFileAttributesExA(set.c_str(), GetFileExInfoStandard, &info));
    EXPECT_EQ(info.ftLastWriteTime.dwHighDateTime, old.dwHighDateTime);
    EXPECT_EQ(info.ftLastWriteTime.dwLowDateTime, old.dwLowDateTime);
}

TEST_F(TInstallRunTest, SaveFailureOnTheSecondOfThreeSetsEndsTheRun) {
    const std::string sets[] = {Root + "1.ini", Root + "2.ini", Root + "3.ini"};
    for (const std::string& set : sets)
        WriteFile(set, "[Preferences]\r\n");
    Choices.PrefSetPaths = {sets[0], sets[1], sets[2]};
    // The sets are loaded before the first line; the last copy line comes just before saving.
    std::unique_ptr<THeldFile> held;
    Sink.OnLine = [&](const std::string& Line) {
        if (Line == Host + "\\German.lang")
            held = std::make_unique<THeldFile>(sets[1]);
    };

    std::string error;
    try {
        RunInstallation(Pack, Choices, Sink);
    } catch (const ESetupError& e) {
        error = e.what();
    }
    ASSERT_FALSE(error.empty());
    EXPECT_NE(error.find(sets[1]), std::string::npos) << error;
    EXPECT_EQ(Sink.Lines,
              (std::vector<std::string>{Host + "\\German.lang", SetNotSavedLine(error)}));
    EXPECT_EQ(ReadFile(sets[0]), "[Preferences]\r\nLanguage=German.lang\r\n");
    held.reset();
    EXPECT_EQ(ReadFile(sets[1]), "[Preferences]\r\n");
    EXPECT_EQ(ReadFile(sets[2]), "[Preferences]\r\n");
}

TEST_F(TInstallRunTest, FailedCopiesAndRefusedItemsAreCountedBeforeTheClosingMessage) {
    Pack.SetupIni.SetText("Files=missing.txt\r\nLangFiles=..\\outside.ini, help.txt\r\n");
    RunInstallation(Pack, Choices, Sink);
    const std::string missing = Host + "\\missing.txt";
    EXPECT_EQ(Sink.Lines, (std::vector<std::string>{
                              Host + "\\German.lang", missing,
                              CopyFailedLine(missing, SysErrorMessage(ERROR_FILE_NOT_FOUND)),
                              RefusedItemLine("..\\outside.ini"), Host + "\\German\\help.txt",
                              FailureSummaryLine(2, 0, 0), "", "Done"}));
    EXPECT_FALSE(FileExists(Host + "\\outside.ini"));
    EXPECT_FALSE(FileExists(Host + "\\German\\outside.ini"));
}
} // namespace
